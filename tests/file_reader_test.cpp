// The one reader of outside files: what it reads and what it refuses, at once, for every kind of
// file the game reads (content, pictures, fonts, sounds, scripts, stored settings).
#include "TestSupport.h"
#include "platform/FileReader.h"
#include "platform/Json.h"
#include "platform/SvgSize.h"
#include "platform/mix/MixingDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifndef __EMSCRIPTEN__
// A FIFO and a link to an endless device in a file's place: reading either one the ordinary way
// waits for ever or never ends. A hang ends the test process (SIGALRM) instead of the suite.
struct HostileFiles {
    std::string fifo, endless, folder;
    // Makes the three entries in dir under fixed base names plus ext, so ".json" gives fifo.json,
    // zero.json and folder.json, for readers that expect a certain kind of file name.
    explicit HostileFiles(const TempDir& dir, const std::string& ext = "") {
        fifo = dir.path() + "/fifo" + ext;
        endless = dir.path() + "/zero" + ext;
        folder = dir.path() + "/folder" + ext;
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        EXPECT_EQ(symlink("/dev/zero", endless.c_str()), 0);
        fs::create_directory(folder);
        alarm(20);
    }
    // Cancels the pending alarm, which would otherwise end the process during a later, unrelated
    // test.
    ~HostileFiles() { alarm(0); }
};
#endif

} // namespace

TEST(FileReader, ReadsRegularFilesWithinTheirCapAndRefusesEverythingElseAtOnce) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's file system has no FIFOs or devices";
#else
    TempDir dir;
    HostileFiles hostile(dir);
    const std::string small = dir.path() + "/small", big = dir.path() + "/big";
    WriteFile(small, "0123456789");
    // One byte over the sound cap, so the same file is refused as a sound and accepted under the
    // picture cap, which must therefore stay the larger of the two.
    WriteFile(big, std::string(files::kMaxSoundBytes + 1, 'x'));
    using Why = files::ReadProblem::Why;
    struct Case {
        std::string path;
        // The cap is inclusive: ten bytes pass at a cap of 10 and fail at 9.
        size_t cap;
        Why why;
        const char* described;
    } cases[] = {
        {small, 10, Why::None, ""},
        {small, 9, Why::TooLarge, "larger than 9 bytes"},
        {big, files::kMaxSoundBytes, Why::TooLarge, "larger than 1048576 bytes"},
        {big, files::kMaxPictureBytes, Why::None, ""},
        {hostile.fifo, files::kMaxScriptBytes, Why::NotRegular, "not a regular file"},
        {hostile.endless, files::kMaxFontBytes, Why::NotRegular, "not a regular file"},
        {hostile.folder, files::kMaxPictureBytes, Why::NotRegular, "not a regular file"},
        {dir.path() + "/none", files::kMaxScriptBytes, Why::Absent, "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string text;
        files::ReadProblem problem;
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(files::ReadRegular(c.path, c.cap, text, problem), c.why == Why::None) << c.path;
        // A reader that blocked for a while and then gave up would pass the other checks, so each
        // case has its own one-second limit, on a clock that system time changes cannot move.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << c.path;
        EXPECT_EQ(problem.why, c.why) << c.path;
        // The message quotes the cap it is given. The expected 1048576 is written out in the
        // table, so changing kMaxSoundBytes means changing that text too.
        EXPECT_EQ(problem.Describe(c.cap), c.described) << c.path;
        if (c.why != Why::None) {
            // A refusal must leave no partial content behind: the ten-byte file at a cap of 9
            // gives an empty text, not its first nine bytes.
            EXPECT_TRUE(text.empty()) << c.path;
        }
    }
#endif
}

TEST(FileReader, TheContentsReadersRefuseAFifoAnEndlessDeviceAndAFolder) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's file system has no FIFOs or devices";
#else
    // A scene file, and a sound description of a content folder of its own, in each hostile form.
    TempDir dir;
    HostileFiles hostile(dir, ".json");
    for (const std::string& path : {hostile.fifo, hostile.endless, hostile.folder}) {
        JsonValue v;
        std::string error;
        EXPECT_FALSE(ReadJsonFile(path, v, error)) << path;
        EXPECT_NE(error.find("expected a regular file"), std::string::npos) << error;
    }
    // Base names under which HostileFiles made its entries; zero is the link to the endless
    // device. Each round moves its entry away, so a kind can be used only once.
    for (const char* kind : {"fifo", "zero", "folder"}) {
        TempDir content;
        fs::create_directories(content.path() + "/audio");
        const std::string clip = content.path() + "/audio/button.json";
        // Starts from a real description so that the device finds a button clip to list when it is
        // constructed.
        fs::copy_file(ShippedContent() + "/audio/button.json", clip);
        so::mix::MixingDevice device(content.path(), 48000);
        // Puts off reading the clip until it is first played, so the read meets the swapped entry
        // and not the good file.
        device.SetPrepareOnDemand(true);
        // Swapped after the clips were listed, before it is first played.
        fs::remove(clip);
        // Renaming moves the FIFO or the link itself without opening it. The old clip is removed
        // first because a folder cannot be renamed onto an existing regular file.
        fs::rename(dir.path() + "/" + kind + ".json", clip);
        device.PlayOneShot(0, "button", 1); // prepared now: refused, and silent
        std::vector<int16_t> block(480);
        device.Render(block.data(), block.size());
        EXPECT_EQ(device.sounding(), 0u) << kind;
    }
#endif
}

TEST(SvgLimits, AbsurdPicturesAreRefusedBeforeTheyAreRasterised) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // The wrapper counts as one element itself, which is why kMaxSvgElements - 1 groups are just
    // within the limit and kMaxSvgElements groups are one over.
    auto svg = [](const std::string& body) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" + body + "</svg>";
    };
    const std::string gradient = "<linearGradient id=\"g\">";
    struct Case {
        const char* name;
        std::string text;
        bool within;
    } cases[] = {
        {"a plain picture", svg("<rect width=\"10\" height=\"10\"/>"), true},
        {"the most stops", svg(gradient + repeat("<stop offset=\"0\"/>", kMaxSvgStops) + "</linearGradient>"),
         true},
        {"a stop too many",
         svg(gradient + repeat("<stop offset=\"0\"/>", kMaxSvgStops + 1) + "</linearGradient>"), false},
        {"100,000 stops", svg(gradient + repeat("<stop/>", 100000) + "</linearGradient>"), false},
        {"the most elements", svg(repeat("<g>", kMaxSvgElements - 1)), true},
        {"an element too many", svg(repeat("<g>", kMaxSvgElements)), false},
        {"closing tags and comments are not elements", svg(repeat("</g><!-- x -->", kMaxSvgElements)), true},
        {"a stopwatch is not a stop", svg(repeat("<stopwatch/>", kMaxSvgStops + 1)), true},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SvgWithinLimits(c.text, error), c.within) << c.name << ": " << error;
    }
    // Every shipped picture is within them.
    for (const auto& entry : fs::recursive_directory_iterator(ShippedContent() + "/art")) {
        if (entry.path().extension() != ".svg") continue;
        std::string error;
        EXPECT_TRUE(SvgWithinLimits(ReadFile(entry.path().string()), error)) << entry.path() << ": " << error;
    }
}
