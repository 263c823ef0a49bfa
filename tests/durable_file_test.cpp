// The file-system calls behind a save, traced: their order is what makes a save survive a power
// loss (the page cache survives a kill, so kill trials cannot see a missing flush), and a failure
// of any of them is reported with the old file left as it was.
#include "TestSupport.h"
#include "platform/DurableFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Makes the real calls and notes each as "<call> <name>", the name relative to `folder` ("." for
// the folder itself); the first call whose note begins with `failOn` fails with `failErrno` instead.
class TracedCalls : public durable::FileCalls {
public:
    explicit TracedCalls(std::string folder) : folder_(std::move(folder)) {}

    // A call is noted before it is made or made to fail, so failed calls appear here too.
    std::vector<std::string> trace;
    // An empty string means no failure is planned. It is emptied once the failure has fired, which
    // lets a test check that the planned call was reached.
    std::string failOn;
    int failErrno = EIO;
    int stillOpen() const { return static_cast<int>(names_.size()); }

    int Open(const std::string& path, int flags, mode_t mode) override {
        // A planned failure skips the real open, so no file is created and no descriptor is
        // counted as open.
        if (Fails("open " + Name(path))) return -1;
        int fd = FileCalls::Open(path, flags, mode);
        if (fd >= 0) names_[fd] = Name(path);
        return fd;
    }
    ssize_t Write(int fd, const char* data, size_t size) override {
        return Fails("write " + names_[fd]) ? -1 : FileCalls::Write(fd, data, size);
    }
    int Sync(int fd) override { return Fails("fsync " + names_[fd]) ? -1 : FileCalls::Sync(fd); }
    int Close(int fd) override {
        // The name is taken out before the descriptor is released, because Fails still needs it
        // for the note after the entry is gone.
        std::string name = names_[fd];
        names_.erase(fd);
        // The real close comes before Fails, unlike in the other calls, so the descriptor does not
        // leak and the errno set by Fails is not overwritten.
        int closed = FileCalls::Close(fd); // a failed close still releases the descriptor
        return Fails("close " + name) ? -1 : closed;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Fails("rename " + Name(from) + " " + Name(to)) ? -1 : FileCalls::Rename(from, to);
    }
    int Unlink(const std::string& path) override {
        return Fails("unlink " + Name(path)) ? -1 : FileCalls::Unlink(path);
    }

private:
    bool Fails(const std::string& call) {
        trace.push_back(call);
        // Searching backwards from position 0 matches only at the start: "open ." picks the
        // folder's open but not "open settings.json.tmp".
        if (failOn.empty() || call.rfind(failOn, 0) != 0) return false;
        // Only one call fails, so the clean-up that follows it runs for real and can be checked.
        failOn.clear();
        errno = failErrno;
        return true;
    }
    std::string Name(const std::string& path) const {
        if (path == folder_) return ".";
        // The slash keeps a sibling such as /tmp/ab from being cut as if it lay inside /tmp/a.
        if (path.rfind(folder_ + "/", 0) == 0) return path.substr(folder_.size() + 1);
        return path;
    }

    std::string folder_;
    // Write, Sync and Close get only a descriptor, so Open records its name here. Entries left
    // over are descriptors not yet closed.
    std::map<int, std::string> names_;
};

// The data is flushed before the rename, or a power loss could leave the final name on incomplete
// contents. The folder is flushed after it, because the rename itself is a change to the folder.
const std::vector<std::string> kReplaceCalls = {
    "open settings.json.tmp",
    "write settings.json.tmp",
    "fsync settings.json.tmp",
    "close settings.json.tmp",
    "rename settings.json.tmp settings.json",
    "open .",
    "fsync .",
    "close .",
};

// Sorted because directory iteration has no specified order.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& f : fs::directory_iterator(folder)) out.push_back(f.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

TEST(DurableFile, AReplaceWritesFlushesClosesRenamesAndThenFlushesTheFolder) {
    struct Case {
        const char* label;
        bool leftoverTemporary;
        std::vector<std::string> calls;
    };
    // With a leftover in place the first open yields no descriptor, hence no close before the
    // unlink. The full sequence then starts again with a second open.
    std::vector<std::string> afterLeftover = {"open settings.json.tmp", "unlink settings.json.tmp"};
    afterLeftover.insert(afterLeftover.end(), kReplaceCalls.begin(), kReplaceCalls.end());
    const Case cases[] = {
        {"a first save", false, kReplaceCalls},
        {"a leftover of a killed save", true, afterLeftover},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string file = dir.path() + "/settings.json";
        if (c.leftoverTemporary) WriteFile(file + ".tmp", "{\"half");
        TracedCalls calls(dir.path());
        std::string error;
        EXPECT_TRUE(durable::ReplaceFile(file, "new", error, calls)) << error;
        EXPECT_EQ(calls.trace, c.calls);
        EXPECT_EQ(calls.stillOpen(), 0);
        EXPECT_EQ(ReadFile(file), "new");
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"settings.json"});
    }
}

TEST(DurableFile, AFailedStepOfAReplaceIsReportedAndLeavesTheOldFile) {
    struct Case {
        const char* failing; // the call that fails
        int failErrno;
        const char* message; // the error's beginning, after the folder
        bool renamed;        // whether the new text is in place all the same
    };
    // The rename divides the cases: a failure up to and including it keeps "old", while a failed
    // folder flush is reported although "new" is already in place.
    const Case cases[] = {
        {"open settings.json.tmp", EACCES, "cannot write ", false},
        {"write settings.json.tmp", ENOSPC, "cannot write ", false},
        {"fsync settings.json.tmp", EIO, "cannot write ", false},
        {"close settings.json.tmp", EIO, "cannot write ", false},
        {"rename settings.json.tmp settings.json", EXDEV, "cannot replace ", false},
        {"open .", EACCES, "cannot flush the folder of ", true},
        {"fsync .", EIO, "cannot flush the folder of ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        TempDir dir;
        const std::string file = dir.path() + "/settings.json";
        WriteFile(file, "old");
        TracedCalls calls(dir.path());
        calls.failOn = c.failing;
        calls.failErrno = c.failErrno;
        std::string error;
        EXPECT_FALSE(durable::ReplaceFile(file, "new", error, calls));
        EXPECT_TRUE(calls.failOn.empty()) << "the call was never made";
        // The message must begin with the case's text and the full path of the target, not of the
        // temporary. The system's reason may follow anywhere after.
        EXPECT_EQ(error.rfind(c.message + dir.path() + "/settings.json", 0), 0u) << error;
        EXPECT_NE(error.find(std::strerror(c.failErrno)), std::string::npos) << error;
        EXPECT_EQ(calls.stillOpen(), 0);
        EXPECT_EQ(ReadFile(file), c.renamed ? "new" : "old");
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"settings.json"}); // no temporary left
    }
}

TEST(DurableFile, ACopySetAsideIsFlushedAndAFailedOneIsReportedAndRemoved) {
    TempDir dir;
    const std::string file = dir.path() + "/settings.json";
    TracedCalls calls(dir.path());
    std::string error;
    // KeepCopy picks the copy's name itself, so the expected trace is built from the path it
    // returns.
    std::string copy = durable::KeepCopy(file, "{damaged", error, calls);
    ASSERT_FALSE(copy.empty()) << error;
    const std::string name = fs::path(copy).filename().string();
    EXPECT_EQ(calls.trace,
              (std::vector<std::string>{"open " + name, "write " + name, "fsync " + name, "close " + name}));
    EXPECT_EQ(ReadFile(copy), "{damaged");

    TracedCalls failing(dir.path());
    // The second copy's name is not known beforehand, so the prefix stops after the space and
    // matches the first flush of any file.
    failing.failOn = "fsync "; // the second copy's flush
    EXPECT_EQ(durable::KeepCopy(file, "{damaged", error, failing), "");
    EXPECT_EQ(error, std::strerror(EIO));
    EXPECT_EQ(failing.stillOpen(), 0);
    // The folder still holds the first copy, so the failed attempt removed only its own file.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{name});
}
