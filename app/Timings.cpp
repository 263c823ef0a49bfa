#include "app/Timings.h"

#include "screens/UIManager.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {
// 65536 samples per series, about 18 minutes at 60 frames a second; after that the oldest are
// overwritten.
constexpr size_t kKeptFrames = 1 << 16;

// The kernel's record of this process: its start in clock ticks since boot (field 22 of
// /proc/self/stat); 0 where unknown.
unsigned long long StartTicks() {
    std::ifstream in("/proc/self/stat");
    std::string text;
    if (!std::getline(in, text)) return 0;
    size_t close = text.rfind(')'); // the command name may hold blanks
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) return std::stoull(field);
    return 0;
}

// Nanoseconds the main thread has run and waited to run since the process started (the first two
// fields of /proc/self/schedstat); -1 where unknown. Before main there is no other thread, and
// the dynamic loader reads libraries that are nearly always in the page cache, so this is the
// time since the start to within the rare wait for the disk.
double RunAndWaitSeconds() {
    std::ifstream in("/proc/self/schedstat");
    unsigned long long ran = 0, waited = 0;
    if (!(in >> ran >> waited)) return -1;
    return static_cast<double>(ran + waited) * 1e-9;
}

// Seconds the process has been running; -1 where unknown. The kernel's start time comes in clock
// ticks (10 ms), so it only bounds the age: the start lies within its tick. Within those bounds
// the age is the time the main thread ran and waited to run, which is precise to the nanosecond;
// without it, the middle of the tick.
double ProcessAgeSeconds() {
    unsigned long long start = StartTicks();
    long ticks = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (start == 0 || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double tick = 1.0 / static_cast<double>(ticks);
    const double latest = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
                          static_cast<double>(start) * tick; // the start at its tick's beginning
    if (latest < 0) return -1;
    const double earliest = std::max(0.0, latest - tick);
    const double measured = RunAndWaitSeconds();
    if (measured < 0) return (earliest + latest) / 2;
    return std::clamp(measured, earliest, latest);
}
} // namespace

Timings::Timings(bool enabled) : enabled_(enabled), main_(Clock::now()) {
    if (!enabled_) return;
    mainNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(main_.time_since_epoch()).count();
    double age = ProcessAgeSeconds();
    // An unknown age (-1) becomes 0, so phase times then count from main.
    startToMainMs_ = age > 0 ? age * 1000 : 0;
    // Reserving the full ring here is what keeps push_back in Frame from reallocating in the
    // middle of a measured run.
    step_.reserve(kKeptFrames);
    draw_.reserve(kKeptFrames);
    present_.reserve(kKeptFrames);
}

void Timings::Mark(const char* phase) {
    if (!enabled_ || Marked(phase)) return;
    // The heading line comes once, before the first phase.
    if (phases_.empty())
        std::fprintf(stderr,
                     "timings: main %.1f ms after the process started, at %lld ns of the steady clock\n",
                     startToMainMs_, static_cast<long long>(mainNs_));
    phases_.push_back({phase, Clock::now()});
    const Phase& p = phases_.back();
    // Told at once, so that whoever watches the start-up sees each phase as it is reached.
    std::fprintf(stderr, "timings: %s %.1f ms (main + %.2f ms)\n", p.name.c_str(), SinceStart(p.at),
                 std::chrono::duration<double, std::milli>(p.at - main_).count());
    std::fflush(stderr);
}

bool Timings::Marked(const char* phase) const {
    for (const Phase& p : phases_)
        if (p.name == phase) return true;
    return false;
}

void Timings::MarkFrameDrawn(bool complete) {
    if (!enabled_) return;
    Mark("first frame");
    if (complete) Mark("first complete frame");
    if (Marked("interactive")) return;
    UIManager* ui = UIManager::Instance();
    if (ui && ui->m_SelectedMenu == EnumMenus::ResturantSelection) Mark("interactive");
}

// The three series grow together, so frames_ gives the slot for all of them and may advance only
// after the last put. The frame that finds frames_ at 65536 overwrites slot 0, the next one slot
// 1.
void Timings::Frame(double step, double draw, double present) {
    if (!enabled_) return;
    auto put = [this](std::vector<float>& v, double seconds) {
        float us = static_cast<float>(seconds * 1e6);
        if (v.size() < kKeptFrames)
            v.push_back(us);
        else
            v[frames_ % kKeptFrames] = us;
    };
    put(step_, step);
    put(draw_, draw);
    put(present_, present);
    ++frames_;
}

double Timings::SinceStart(Clock::time_point t) const {
    return startToMainMs_ + std::chrono::duration<double, std::milli>(t - main_).count();
}

// Takes its samples by value, so sorting leaves the caller's ring in order. An empty series gives
// zeros.
SampleSummary Summarise(std::vector<float> samples) {
    SampleSummary s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    // With 10 samples the median is index 5, the upper of the middle two, and the 90th percentile
    // is index 9, the largest.
    s.median = samples[samples.size() / 2];
    s.p90 = samples[std::min(samples.size() - 1, samples.size() * 9 / 10)];
    // The 0.0 makes the sum a double; an integer 0 would cut off the fraction at each addition.
    s.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    return s;
}

long PeakResidentKiB() {
    // The high-water mark of this program's own memory (the resource usage's figure would also
    // count what the parent held before starting it).
    std::ifstream in("/proc/self/status");
    // rfind from position 0 tests for a prefix; atol skips the blanks and stops at the unit.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    rusage u{};
    return getrusage(RUSAGE_SELF, &u) == 0 ? u.ru_maxrss : 0;
}

void Timings::Report(std::FILE* out) const {
    if (!enabled_) return;
    // Without frames only the memory line is printed. The frame count covers the whole run, the
    // summaries only the samples still in the rings.
    if (frames_ > 0) {
        auto line = [out](const char* what, const std::vector<float>& v) {
            SampleSummary s = Summarise(v);
            std::fprintf(out, "timings: frame %s median %.1f us, 90%% %.1f us, mean %.1f us\n", what,
                         s.median, s.p90, s.mean);
        };
        std::fprintf(out, "timings: frames %zu\n", frames_);
        line("logic", step_);
        line("draw", draw_);
        line("present", present_);
    }
    std::fprintf(out, "timings: peak resident memory %.1f MB\n",
                 static_cast<double>(PeakResidentKiB()) / 1024);
}
