#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace {
std::function<bool()> g_step;
std::function<void()> g_back;
std::function<void()> g_covered;
std::function<std::string(const std::string&)> g_query;
std::string g_answer;

void Frame() {
    double begun = emscripten_get_now();
    bool going = g_step();
    EM_ASM({ Module.frameStats.record($0); }, emscripten_get_now() - begun);
    if (going) return;
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.onGameClosed) Module.onGameClosed();
    });
}
} // namespace

// Called by the page (pre.js) when the browser's back gesture or key was used.
extern "C" EMSCRIPTEN_KEEPALIVE void shortorder_back() {
    if (g_back) g_back();
}

// Called by the page when it covers the game (the prompt to turn the phone).
extern "C" EMSCRIPTEN_KEEPALIVE void shortorder_covered() {
    if (g_covered) g_covered();
}

// Called by the page: the game's answer to a read-only question, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* shortorder_query(const char* question) {
    g_answer = g_query ? g_query(question ? question : "") : "error: the game has not started";
    return g_answer.c_str();
}

namespace web {

const char* SaveDir() { return "/save"; }

void PageReady() {
    EM_ASM({
        if (Module.onGameReady) Module.onGameReady();
    });
}

void RunMainLoop(std::function<bool()> step) {
    g_step = std::move(step);
    emscripten_set_main_loop(Frame, 0, 1);
    __builtin_unreachable();
}

void OnBack(std::function<void()> back) { g_back = std::move(back); }

void OnCovered(std::function<void()> covered) { g_covered = std::move(covered); }

void Announce(const std::string& text) {
    EM_ASM(
        {
            if (Module.announce) Module.announce(UTF8ToString($0));
        },
        text.c_str());
}

void TellLanguage(const std::string& code) {
    EM_ASM(
        {
            if (typeof shortorderLanguage == 'function') shortorderLanguage(UTF8ToString($0));
        },
        code.c_str());
}

void OnQuery(std::function<std::string(const std::string&)> answer) { g_query = std::move(answer); }

} // namespace web
