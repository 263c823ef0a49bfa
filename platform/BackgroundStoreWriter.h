// The store writer where threads are available (the desktop): a thread of its own writes and
// flushes each handed-over file, so the main loop never waits for the disk. Bursts coalesce:
// while one write is under way, newer texts for the same file replace each other and only the
// latest is written next.
#pragma once

#include "platform/StoreWriter.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

class BackgroundStoreWriter final : public StoreWriter {
public:
    BackgroundStoreWriter();
    // Writes what is still pending, then ends the thread.
    ~BackgroundStoreWriter() override;
    BackgroundStoreWriter(const BackgroundStoreWriter&) = delete;
    BackgroundStoreWriter& operator=(const BackgroundStoreWriter&) = delete;

    void Write(const std::string& path, std::string text) override;
    bool Flush() override;
    std::string TakeError() override;
    bool LatestWriteSucceeded() override;

    // Texts handed over, and files actually written (fewer when bursts coalesced).
    uint64_t handedOver() const;
    uint64_t written() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::map<std::string, std::string> pending_;
    uint64_t handedOver_ = 0, settled_ = 0, written_ = 0;
    std::string error_;
    bool stop_ = false;
    bool lastFailed_ = false; // the latest batch written
    std::thread thread_;
};
