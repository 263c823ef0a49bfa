// Where a store's saves go. The store hands over the whole new text of its file; the writer puts
// it on disk durably (DurableFile's ReplaceFile: temporary file, flush, rename, folder flush). A
// binding with threads writes in the background, so that no save waits for the disk on the main
// loop; one without threads writes at once.
#pragma once

#include <string>

class StoreWriter {
public:
    virtual ~StoreWriter() = default;
    // Hands over the whole new text of `path`. A text not yet written is replaced by a newer one
    // for the same path, so a burst of saves costs one write.
    virtual void Write(const std::string& path, std::string text) = 0;
    // Returns once everything handed over so far is on disk (or has failed): false when the last
    // write failed.
    virtual bool Flush() = 0;
    // The message of the first write that failed since the last call, or empty.
    virtual std::string TakeError() = 0;
    // Whether the latest write that ended succeeded (false when none has ended or it is unknown).
    virtual bool LatestWriteSucceeded() { return false; }
};

// Writes at once, on the caller's thread.
class ImmediateStoreWriter final : public StoreWriter {
public:
    void Write(const std::string& path, std::string text) override;
    bool Flush() override { return !lastFailed_; }
    std::string TakeError() override;
    bool LatestWriteSucceeded() override { return wrote_ && !lastFailed_; }

private:
    std::string error_;
    bool wrote_ = false;
    bool lastFailed_ = false;
};
