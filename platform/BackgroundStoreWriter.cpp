/*
 * Passes file texts from callers to one worker thread, which takes the whole pending map at once
 * and writes it with the mutex released. That mutex guards the shared fields; wake_ signals new
 * work or stopping, and done_ signals a finished batch. Flush compares counts of texts, not files,
 * so merged texts count as settled too.
 */
#include "platform/BackgroundStoreWriter.h"

#include "platform/DurableFile.h"

// thread_ is declared last, so the mutex, conditions and counters exist before Run uses them.
BackgroundStoreWriter::BackgroundStoreWriter() : thread_([this] { Run(); }) {}

BackgroundStoreWriter::~BackgroundStoreWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join(); // the thread writes what is pending before it ends
}

void BackgroundStoreWriter::Write(const std::string& path, std::string text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_[path] = std::move(text);
        ++handedOver_;
    }
    wake_.notify_one();
}

bool BackgroundStoreWriter::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Texts handed over during the wait extend it; with none outstanding it returns at once.
    done_.wait(lock, [this] { return settled_ == handedOver_; });
    return !lastFailed_;
}

std::string BackgroundStoreWriter::TakeError() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string e;
    e.swap(error_);
    return e;
}

bool BackgroundStoreWriter::LatestWriteSucceeded() {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_ > 0 && !lastFailed_;
}

uint64_t BackgroundStoreWriter::handedOver() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handedOver_;
}

uint64_t BackgroundStoreWriter::written() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

void BackgroundStoreWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        if (pending_.empty()) return; // stopping, nothing left
        std::map<std::string, std::string> batch;
        batch.swap(pending_);
        // Read under the same lock as the swap, so it covers exactly the texts taken so far: three
        // quick writes to one path can give a batch of 1 with upTo at 3.
        uint64_t upTo = handedOver_;
        lock.unlock();
        std::string failure;
        for (const auto& [path, text] : batch) {
            std::string error;
            if (!durable::ReplaceFile(path, text, error) && failure.empty()) failure = error;
        }
        lock.lock();
        written_ += batch.size();
        // The first error stays until TakeError collects it, while lastFailed_ follows only the
        // newest batch.
        if (!failure.empty() && error_.empty()) error_ = failure;
        lastFailed_ = !failure.empty();
        settled_ = upTo;
        done_.notify_all();
    }
}
