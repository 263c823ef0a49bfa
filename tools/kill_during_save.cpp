// Kills a saving process at random moments and checks the stored settings it leaves behind.
//
//   kill_during_save [--trials N] [--seed S] [--writer background|immediate|in-place] [--max-ms M]
//
// Each trial starts a child on a fresh folder that saves in a loop through the store (with the
// desktop binding's background writer, or writing at once): every save changes a counter and a
// hundred values derived from it, so a file mixing two saves is seen. The child reports each save
// it asks for, and each save it knows to be on disk (after a flush). After a random delay the
// child is killed with SIGKILL, and the file must read whole, without a problem, with every value
// from one save, no older than the last known-durable save and no newer than the last asked for.
// Prints a summary; exit 0 only when every trial passed. The in-place writer overwrites the file
// without a temporary one, as a careless save would: it shows that the trials catch the damage.
#include "platform/BackgroundStoreWriter.h"
#include "platform/DurableFile.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/StoreFile.h"
#include "platform/headless/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int kDerived = 100;

// Truncates and rewrites the file itself: a kill mid-write leaves it damaged.
class InPlaceWriter final : public StoreWriter {
public:
    void Write(const std::string& path, std::string text) override {
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            for (char c : text) std::fputc(c, f), std::fflush(f);
            std::fclose(f);
        }
    }
    bool Flush() override { return true; }
    std::string TakeError() override { return {}; }
};

void Report(int fd, char kind, long n) {
    char line[32];
    int len = std::snprintf(line, sizeof line, "%c %ld\n", kind, n);
    ssize_t ignored = ::write(fd, line, static_cast<size_t>(len));
    (void)ignored;
}

enum class Kind { Background, Immediate, InPlace };

[[noreturn]] void Child(const std::string& file, Kind kind, int out) {
    std::unique_ptr<StoreWriter> writer;
    if (kind == Kind::Background) writer = std::make_unique<BackgroundStoreWriter>();
    if (kind == Kind::InPlace) writer = std::make_unique<InPlaceWriter>();
    const bool background = kind == Kind::Background;
    Store store(file, writer.get());
    for (long i = 1;; ++i) {
        store.SetInt("Counter", static_cast<int>(i));
        for (int k = 0; k < kDerived; ++k)
            store.SetInt("Value" + std::to_string(k), static_cast<int>((i * (k + 3)) % 1000003));
        store.SetFloat("MusicVol", static_cast<float>(i % 100) / 100.0f);
        Report(out, 'R', i);
        store.Save();
        if (!background || i % 16 == 0) {
            store.Flush();
            Report(out, 'F', i);
        }
    }
}

struct Trial {
    bool ok = true;
    bool absent = false, leftover = false;
    std::string problem;
};

Trial Check(const std::string& dir, long requested, long durable) {
    Trial t;
    const std::string file = dir + "/settings.json";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name == "settings.json.tmp")
            t.leftover = true;
        else if (name != "settings.json")
            return t.ok = false, t.problem = "stray file " + name, t;
    }
    std::string text, error;
    durable::ReadOutcome outcome = durable::ReadRegularFile(file, storefile::kMaxFileBytes, text, error);
    if (outcome == durable::ReadOutcome::Absent) {
        t.absent = true;
        if (durable > 0)
            t.ok = false, t.problem = "no file after save " + std::to_string(durable) + " was durable";
        return t;
    }
    if (outcome != durable::ReadOutcome::Read) return t.ok = false, t.problem = "unreadable: " + error, t;
    storefile::ReadResult r = storefile::Read(text);
    if (!r.problem.empty()) return t.ok = false, t.problem = "damaged: " + r.problem, t;
    auto it = r.values.find("Counter");
    if (it == r.values.end()) return t.ok = false, t.problem = "no counter", t;
    long c = std::get<int>(it->second);
    if (c < durable || c > requested)
        return t.ok = false,
               t.problem = "save " + std::to_string(c) + " outside " + std::to_string(durable) + ".." +
                           std::to_string(requested),
               t;
    for (int k = 0; k < kDerived; ++k) {
        auto v = r.values.find("Value" + std::to_string(k));
        if (v == r.values.end() || std::get<int>(v->second) != static_cast<int>((c * (k + 3)) % 1000003))
            return t.ok = false, t.problem = "values of two saves mixed", t;
    }
    return t;
}
} // namespace

int main(int argc, char** argv) {
    long trials = 1000;
    uint64_t seed = 1;
    Kind kind = Kind::Background;
    int maxMs = 40;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--trials")
            trials = std::atol(v.c_str());
        else if (k == "--seed")
            seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (k == "--writer" && (v == "background" || v == "immediate" || v == "in-place"))
            kind = v == "background" ? Kind::Background : v == "immediate" ? Kind::Immediate : Kind::InPlace;
        else if (k == "--max-ms")
            maxMs = std::atoi(v.c_str());
        else {
            std::fprintf(
                stderr,
                "usage: kill_during_save [--trials N] [--seed S] [--writer background|immediate|in-place] "
                "[--max-ms M]\n");
            return 2;
        }
    }
    if (trials <= 0 || maxMs <= 0) return 2;
    Random rng;
    rng.Seed(seed);
    long failed = 0, absent = 0, leftovers = 0, savesAsked = 0;
    for (long n = 0; n < trials; ++n) {
        TempDir dir;
        int fds[2];
        if (::pipe(fds) != 0) return std::perror("pipe"), 1;
        pid_t pid = ::fork();
        if (pid < 0) return std::perror("fork"), 1;
        if (pid == 0) {
            ::close(fds[0]);
            Child(dir.path() + "/settings.json", kind, fds[1]);
        }
        ::close(fds[1]);
        // Read the child's reports until the moment of the kill, then what is left.
        long requested = 0, durable = 0;
        std::string buffer;
        auto drain = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            char chunk[4096];
            ssize_t got = ::read(fds[0], chunk, sizeof chunk);
            if (got <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(got));
            size_t nl;
            while ((nl = buffer.find('\n')) != std::string::npos) {
                long v = std::atol(buffer.c_str() + 2);
                (buffer[0] == 'R' ? requested : durable) = v;
                buffer.erase(0, nl + 1);
            }
            return true;
        };
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::microseconds(rng.Range(0, maxMs * 1000));
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            drain(static_cast<int>(left.count()));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (drain(0)) {
        }
        ::close(fds[0]);
        Trial t = Check(dir.path(), requested, durable);
        savesAsked += requested;
        absent += t.absent;
        leftovers += t.leftover;
        if (!t.ok) {
            ++failed;
            std::fprintf(stderr, "trial %ld: %s\n", n + 1, t.problem.c_str());
        }
    }
    std::printf("%ld trials (%s writer, kills within %d ms): %ld failed; %ld saves asked for in all; "
                "killed before the first save was on disk in %ld, with a half-made temporary file in %ld\n",
                trials,
                kind == Kind::Background  ? "background"
                : kind == Kind::Immediate ? "immediate"
                                          : "in-place",
                maxMs, failed, savesAsked, absent, leftovers);
    return failed == 0 ? 0 : 1;
}
