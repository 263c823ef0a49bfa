#include "platform/web/PageStoreWriter.h"

#include <emscripten.h>

namespace {
web::PageStoreWriter* g_writer = nullptr;
}

// Called by the page (pre.js) when the browser's storage has kept or refused a write.
extern "C" EMSCRIPTEN_KEEPALIVE void shortorder_storage_settled(int ok, const char* reason) {
    if (g_writer) g_writer->Settled(ok != 0, reason ? reason : "");
}

namespace web {

PageStoreWriter::PageStoreWriter() { g_writer = this; }

PageStoreWriter::~PageStoreWriter() {
    if (g_writer == this) g_writer = nullptr;
}

void PageStoreWriter::Write(const std::string& path, std::string text) {
    file_.Write(path, std::move(text));
    // A refusal at once (the page's file system, or a storage that writes at once) ends the write
    // here; otherwise the browser's answer does.
    if (std::string refused = file_.TakeError(); !refused.empty()) Ended(false, refused);
}

bool PageStoreWriter::Flush() { return !ended_ || latestKept_; }

std::string PageStoreWriter::TakeError() {
    std::string e;
    e.swap(error_);
    return e;
}

void PageStoreWriter::Settled(bool ok, const std::string& reason) {
    if (ok) {
        Ended(true, {});
        return;
    }
    // Said to the player after the last ": ", as a system's reason is.
    Ended(false, "the browser did not store it: " +
                     (reason == "QuotaExceededError" ? std::string("the browser's storage is full")
                                                     : "the browser's storage refused it (" + reason + ")"));
}

void PageStoreWriter::Ended(bool kept, const std::string& error) {
    ended_ = true;
    latestKept_ = kept;
    if (!kept && error_.empty()) error_ = error;
}

} // namespace web
