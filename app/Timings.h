// What a run of the game costs, printed to standard error with --timings: the start-up phases
// (milliseconds since the process started), the frames' logic, drawing and presenting (medians
// and the slowest tenth) and the peak resident memory. Collecting a frame allocates nothing.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

class Timings {
public:
    using Clock = std::chrono::steady_clock;

    explicit Timings(bool enabled);
    bool enabled() const { return enabled_; }

    // Records the first time a phase is reached ("window", "first frame", ...) and tells it on
    // standard error at once; later calls of the same phase are ignored.
    void Mark(const char* phase);
    bool Marked(const char* phase) const;
    // After a frame is drawn and presented: marks the first frame, the first that showed every
    // picture complete (`complete`: none drawn from a stand-in while it waits to be rasterised),
    // and the first on which the restaurants can be chosen ("interactive").
    void MarkFrameDrawn(bool complete);

    // One frame's costs in seconds: the engine step, the drawing, the present.
    void Frame(double step, double draw, double present);

    // The report of the frames and the memory, one line per figure, to `out`.
    void Report(std::FILE* out) const;

    // Milliseconds between the process's start and `t` (how long the process had run when main
    // began, see ProcessAgeSeconds, combined with how long ago main began).
    double SinceStart(Clock::time_point t) const;

private:
    struct Phase {
        std::string name;
        Clock::time_point at;
    };
    bool enabled_;
    Clock::time_point main_;
    Clock::time_point::rep mainNs_ = 0; // main's start on the steady clock, for outside measurements
    double startToMainMs_ = 0;          // how long the process ran before main
    std::vector<Phase> phases_;
    std::vector<float> step_, draw_, present_; // microseconds, a ring of the latest frames
    size_t frames_ = 0;
};

// The summary of a series of samples: the median and the 90th percentile.
struct SampleSummary {
    double median = 0, p90 = 0, mean = 0;
};
SampleSummary Summarise(std::vector<float> samples);

// The process's peak resident memory in KiB (0 where unknown).
long PeakResidentKiB();
