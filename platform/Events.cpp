#include "platform/Events.h"

#include "platform/Engine.h"

#include <cstdio>

void EventLog::Record(std::string line) {
    if (echoToStderr && line.rfind("log ", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str() + 4);
    if (recording) lines_.push_back(std::move(line));
}

namespace Log {
void Info(const std::string& text) {
    if (Engine* e = Engine::Current()) {
        // Built only when someone reads it: the runner, or the window's standard error.
        if (e->events.recording || e->events.echoToStderr) e->events.Record("log info " + text);
    } else {
        std::fprintf(stderr, "info: %s\n", text.c_str());
    }
}
void Error(const std::string& text) {
    if (Engine* e = Engine::Current())
        e->events.Record("log error " + text);
    else
        std::fprintf(stderr, "error: %s\n", text.c_str());
}
} // namespace Log
