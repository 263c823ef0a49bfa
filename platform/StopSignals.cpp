#include "platform/StopSignals.h"

#ifndef __EMSCRIPTEN__
#include <csignal>

#include <signal.h>
#endif

namespace stop_signals {

#ifndef __EMSCRIPTEN__
namespace {
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
volatile std::sig_atomic_t g_received = 0;

extern "C" void OnStopSignal(int signal) {
    if (g_received == 0) g_received = signal; // the first one counts; the game is ending already
}
} // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART; // reads and writes under way carry on; the loop looks at the flag
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    for (int s : kSignals) {
        // A signal ignored from the start stays ignored (nohup: the game outlives its terminal).
        struct sigaction was {};
        if (sigaction(s, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
        sigaction(s, &action, nullptr);
    }
}

int Received() { return g_received; }

const char* Name(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    case SIGQUIT:
        return "SIGQUIT";
    default:
        return "a signal";
    }
}

void EndByReceivedSignal() {
    const int signal = g_received;
    if (signal == 0) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
}
#else
void Install() {}
int Received() { return 0; }
const char* Name(int) { return "a signal"; }
void EndByReceivedSignal() {}
#endif

} // namespace stop_signals
