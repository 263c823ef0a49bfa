// Where the page's saves go: the settings file is replaced in the page's file system at once
// (temporary file, rename), and the rename hands it to the browser's storage (pre.js), which
// makes it durable a moment later. A write the browser refuses, at once or afterwards (a full
// storage), is a failed write to the store: Flush and TakeError say so, and the page is told once
// until a write is kept again.
#pragma once

#include "platform/StoreWriter.h"

#include <string>

namespace web {

class PageStoreWriter final : public StoreWriter {
public:
    PageStoreWriter();
    ~PageStoreWriter() override;

    void Write(const std::string& path, std::string text) override;
    // False while the last write stands refused.
    bool Flush() override;
    std::string TakeError() override;

    // The browser's storage has answered a write: kept (ok) or refused with a reason.
    void Settled(bool ok, const std::string& reason);
    // True once for each run of refused writes (the first refusal after start or after a write
    // that was kept): the moment to tell the player.
    bool TakeNewRefusal();

private:
    void Refused(const std::string& reason);
    ImmediateStoreWriter file_;
    std::string error_;
    bool lastFailed_ = false;
    bool refusalToTell_ = false;
    bool toldSinceKept_ = false;
};

} // namespace web
