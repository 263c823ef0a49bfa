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
    std::string refused = file_.TakeError();
    lastFailed_ = false;
    if (!refused.empty()) Refused(refused);
}

bool PageStoreWriter::Flush() { return !lastFailed_; }

std::string PageStoreWriter::TakeError() {
    std::string e;
    e.swap(error_);
    return e;
}

void PageStoreWriter::Settled(bool ok, const std::string& reason) {
    if (!ok) {
        Refused("the browser's storage refused it (" + reason + ")");
        return;
    }
    lastFailed_ = false;
    toldSinceKept_ = false;
}

void PageStoreWriter::Refused(const std::string& reason) {
    lastFailed_ = true;
    if (error_.empty()) error_ = reason;
    if (!toldSinceKept_) refusalToTell_ = true;
}

bool PageStoreWriter::TakeNewRefusal() {
    if (!refusalToTell_) return false;
    refusalToTell_ = false;
    toldSinceKept_ = true;
    return true;
}

} // namespace web
