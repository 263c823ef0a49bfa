#include "platform/Store.h"

#include "platform/Texts.h"

#include "platform/DurableFile.h"
#include "platform/Events.h"

#include <unistd.h>

namespace {
// New keys stop this far below the size a load reads, so that the values already held can still
// grow (a 0 becoming -2147483648) without the file outgrowing it.
constexpr size_t kNewKeyHeadroom = 4096;

std::string Entries(size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

// What the system said of a failed write ("No space left on device"): the end of the message.
std::string Reason(const std::string& error) {
    size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}
} // namespace

Store::Store(std::string path, StoreWriter* writer, SaveFolderUse use)
    : writer_(writer), path_(std::move(path)) {
    if (!writer_) {
        own_ = std::make_unique<ImmediateStoreWriter>();
        writer_ = own_.get();
    }
    Load(use);
    for (const auto& [key, value] : values_) bytes_ += storefile::EntryBytes(key, value);
}

Store::~Store() { Flush(); }

void Store::Load(SaveFolderUse use) {
    std::string text, error;
    durable::ReadOutcome outcome = durable::ReadRegularFile(path_, storefile::kMaxFileBytes, text, error);
    if (use == SaveFolderUse::InUseElsewhere) {
        // The other copy owns the file: this one shows the progress there is and touches nothing.
        readOnly_ = true;
        if (outcome == durable::ReadOutcome::Read) values_ = storefile::Read(text).values;
        loadProblem_ = "stored settings " + path_ +
                       " are in use by another copy of the game that is running; this copy plays on "
                       "but does not save progress";
        notice_ = texts::TrLater("The game is already running: this copy will not save progress.");
        Log::Error(loadProblem_);
        return;
    }
    switch (outcome) {
    case durable::ReadOutcome::Absent:
        return; // a first run
    case durable::ReadOutcome::Unreadable:
        readOnly_ = true;
        loadProblem_ = "stored settings " + path_ + " cannot be read (" + error +
                       "); the game plays on but cannot save progress, and the file is left as it is";
        notice_ = texts::TrLater("Saved progress cannot be read: progress will not be saved this time.");
        Log::Error(loadProblem_);
        return;
    case durable::ReadOutcome::Read:
        break;
    }
    storefile::ReadResult read = storefile::Read(text);
    values_ = std::move(read.values);
    if (read.newerFormat) {
        // A later version wrote it: what this version knows is read, and the file is kept for it.
        readOnly_ = true;
        loadProblem_ = "stored settings " + path_ + " are of format " + std::to_string(read.newerFormat) +
                       ", newer than this version's " + std::to_string(storefile::kFormat) + "; kept " +
                       Entries(values_.size()) +
                       " this version knows; the game plays on but cannot save progress, and the file is "
                       "left as it is";
        notice_ = texts::TrLater(
            "Saved progress is from a newer version of the game: progress will not be saved this time.");
        Log::Error(loadProblem_);
        return;
    }
    if (read.problem.empty()) return;
    // Keep the damaged file for inspection. When nothing could be read from it, it goes out of the
    // way; otherwise it stays until the next save replaces it with what was kept. Without a copy
    // it is never replaced: what the reader could not make out may still be recovered from it.
    std::string copyError;
    setAside_ = durable::KeepCopy(path_, text, copyError);
    if (setAside_.empty())
        readOnly_ = true;
    else if (values_.empty())
        ::unlink(path_.c_str());
    std::string kept =
        values_.empty() ? std::string("starting from defaults") : "kept " + Entries(values_.size());
    if (read.dropped > 0) kept += ", left out or repaired " + Entries(static_cast<size_t>(read.dropped));
    loadProblem_ = "stored settings " + path_ + " are damaged (" + read.problem + "); " + kept + "; " +
                   (setAside_.empty() ? "could not keep a copy (" + copyError +
                                            "); the game plays on but cannot save progress, and the file is "
                                            "left as it is"
                                      : "a copy is kept as " + setAside_);
    notice_ = setAside_.empty()
                  ? texts::TrLater("Saved progress is damaged and no copy could be kept: progress will not "
                                   "be saved this time.")
                  : texts::TrLater("Saved progress was damaged: everything that could be read is kept.");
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
    if (!Fits(key, value)) return false;
    Put(key, value);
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
    if (!Fits(key, value)) return false;
    Put(key, value);
    return true;
}

bool Store::Fits(const std::string& key, const Value& value) {
    auto it = values_.find(key);
    const bool fresh = it == values_.end();
    size_t after =
        bytes_ - (fresh ? 0 : storefile::EntryBytes(key, it->second)) + storefile::EntryBytes(key, value);
    if (after <= storefile::kMaxFileBytes - (fresh ? kNewKeyHeadroom : 0)) return true;
    if (!fullSaid_)
        Log::Error("stored settings: " + key + " is not stored, the file would outgrow the " +
                   std::to_string(storefile::kMaxFileBytes) + " bytes a start reads");
    fullSaid_ = true;
    return false;
}

void Store::Put(const std::string& key, const Value& value) {
    auto [it, fresh] = values_.try_emplace(key, value);
    if (!fresh) {
        bytes_ -= storefile::EntryBytes(key, it->second);
        it->second = value;
    }
    bytes_ += storefile::EntryBytes(key, value);
}

void Store::DeleteKey(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    bytes_ -= storefile::EntryBytes(key, it->second);
    values_.erase(it);
}

bool Store::Save() {
    if (path_.empty()) return true;
    if (readOnly_) return false; // said at load
    std::string text = storefile::Write(values_);
    // Fits keeps this from happening, short of a file read at start that was near the cap and
    // grows when written (short floats written in full): it is never written.
    if (text.size() > storefile::kMaxFileBytes) {
        if (!tooLargeSaid_)
            Tell("the file would outgrow the " + std::to_string(storefile::kMaxFileBytes) +
                 " bytes a start reads: too much is stored");
        tooLargeSaid_ = true;
        return false;
    }
    writer_->Write(path_, std::move(text));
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

std::string Store::TakeNotice() {
    if (!path_.empty() && !readOnly_) Report();
    // Told in the language in use when it is shown: a problem of the start-up load is found before
    // the stored language is known.
    std::string notice =
        notice_.empty() ? std::string() : texts::Tr(notice_.c_str(), {{"reason", noticeReason_}});
    notice_.clear();
    return notice;
}

bool Store::Report() {
    std::string error = writer_->TakeError();
    if (error.empty()) {
        if (failing_ && writer_->LatestWriteSucceeded()) {
            failing_ = false;
            Log::Info("stored settings saved again");
        }
        return true;
    }
    Failed(error);
    return false;
}

void Store::Failed(const std::string& error) {
    // Once until a save succeeds again: a full disk or a folder that is not writable does not
    // change from one slider motion to the next. Every save still tries.
    if (!failing_) Tell(error);
    failing_ = true;
}

void Store::Tell(const std::string& error) {
    Log::Error("stored settings not saved: " + error);
    // TRANSLATORS: {reason} is the system's own words (e.g. "No space left on device").
    notice_ =
        texts::TrLater("Progress could not be saved ({reason}): the game tries again at the next save.");
    noticeReason_ = Reason(error);
}
