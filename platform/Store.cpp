/*
 * Keeps settings in memory as int or float values under string keys, and loads and saves them as
 * one file. The constructor loads; setters and DeleteKey change the map alone, and Save hands the
 * whole map to the writer. Flush, also run on destruction, makes the writer finish. A file that
 * exists but cannot be read turns the store read-only, so saving never replaces it.
 */
#include "platform/Store.h"

#include "platform/DurableFile.h"
#include "platform/Events.h"

#include <unistd.h>

Store::Store(std::string path, StoreWriter* writer) : writer_(writer), path_(std::move(path)) {
    // A writer passed in is not owned and must outlive the store, whose destructor flushes through
    // it.
    if (!writer_) {
        own_ = std::make_unique<ImmediateStoreWriter>();
        writer_ = own_.get();
    }
    Load();
}

Store::~Store() { Flush(); }

void Store::Load() {
    std::string text, error;
    switch (durable::ReadRegularFile(path_, storefile::kMaxFileBytes, text, error)) {
    case durable::ReadOutcome::Absent:
        return; // a first run
    case durable::ReadOutcome::Unreadable:
        readOnly_ = true;
        loadProblem_ = "stored settings " + path_ + " cannot be read (" + error +
                       "); the game plays on but cannot save progress, and the file is left as it is";
        Log::Error(loadProblem_);
        return;
    case durable::ReadOutcome::Read:
        break;
    }
    storefile::ReadResult read = storefile::Read(text);
    values_ = std::move(read.values);
    if (read.problem.empty()) return;
    // Keep the damaged file for inspection. When nothing could be read from it, it goes out of the
    // way; otherwise it stays until the next save replaces it with what was kept.
    std::string copyError;
    setAside_ = durable::KeepCopy(path_, text, copyError);
    // Removed only once a copy exists and no entry was kept; if copying failed, the damaged file
    // stays where it is.
    if (!setAside_.empty() && values_.empty()) ::unlink(path_.c_str());
    auto entries = [](size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); };
    // With three entries kept and one dropped this reads "kept 3 entries, left out or repaired 1
    // entry".
    std::string kept =
        values_.empty() ? std::string("starting from defaults") : "kept " + entries(values_.size());
    if (read.dropped > 0) kept += ", left out or repaired " + entries(static_cast<size_t>(read.dropped));
    loadProblem_ =
        "stored settings " + path_ + " are damaged (" + read.problem + "); " + kept + "; " +
        (setAside_.empty() ? "could not keep a copy (" + copyError + ")" : "a copy is kept as " + setAside_);
    Log::Error(loadProblem_);
}

bool Store::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int Store::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return fallback; // a float under an int key reads as absent
}

float Store::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // An int under a float key is not converted either; the caller gets the fallback.
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

bool Store::SetInt(const std::string& key, int value) {
    if (!storefile::ValidKey(key)) {
        Log::Error("stored settings: a key that is empty, too long or not valid text is not stored");
        return false;
    }
    // Replaces a float stored under the same key, after which GetFloat returns its fallback.
    values_[key] = value;
    return true;
}

bool Store::SetFloat(const std::string& key, float value) {
    if (!storefile::ValidKey(key)) {
        Log::Error("stored settings: a key that is empty, too long or not valid text is not stored");
        return false;
    }
    if (!storefile::ValidFloat(value)) {
        Log::Error("stored settings: " + key + " is not stored, its value is not a finite number");
        return false;
    }
    values_[key] = value;
    return true;
}

void Store::DeleteKey(const std::string& key) { values_.erase(key); }

bool Store::Save() {
    // Without a path the store lives in memory, and saving counts as success.
    if (path_.empty()) return true;
    if (readOnly_) return false; // said at load
    writer_->Write(path_, storefile::Write(values_));
    return Report();
}

bool Store::Flush() {
    // True for a store without a path, false for a read-only one.
    if (path_.empty() || readOnly_) return !readOnly_;
    bool written = writer_->Flush();
    // Report comes first so that the writer's error is taken and logged even when the flush
    // failed.
    return Report() && written;
}

// Takes the writer's pending error, if there is one. Failures after the first are not logged but
// still return false, so callers can rely on the result.
bool Store::Report() {
    std::string error = writer_->TakeError();
    if (error.empty()) return true;
    // Once is enough: a full disk or a folder that is not writable does not change from one slider
    // motion to the next.
    if (!failed_) Log::Error("stored settings not saved: " + error);
    failed_ = true;
    return false;
}
