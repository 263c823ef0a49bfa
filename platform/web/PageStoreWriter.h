// Where the page's saves go: the settings file is replaced in the page's file system at once
// (temporary file, rename), and the rename hands it to the browser's storage (pre.js), which
// makes it durable a moment later and then answers. A write the browser refuses, at once or in
// its answer (a full storage), is a failed write to the store, which says so and tells the player.
#pragma once

#include "platform/StoreWriter.h"

#include <string>

namespace web {

class PageStoreWriter final : public StoreWriter {
public:
    PageStoreWriter();
    ~PageStoreWriter() override;

    void Write(const std::string& path, std::string text) override;
    // The browser's storage writes on its own time: this cannot wait for it, and tells whether
    // the latest write that ended was refused.
    bool Flush() override;
    std::string TakeError() override;
    bool LatestWriteSucceeded() override { return ended_ && latestKept_; }

    // The browser's storage has answered a write: kept (ok) or refused with a reason.
    void Settled(bool ok, const std::string& reason);

private:
    void Ended(bool kept, const std::string& error);
    ImmediateStoreWriter file_;
    std::string error_;
    bool ended_ = false;
    bool latestKept_ = false;
};

} // namespace web
