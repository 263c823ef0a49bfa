// The browser binding's page services: the saved settings kept in the browser's persistent
// storage, the loading indicator, the browser's back gesture, the prompt to turn the phone, the
// closed shop after quitting and a line for screen readers. The header stays free of emscripten
// and SDL headers.
#pragma once

#include <functional>
#include <string>

namespace web {

// The folder of the stored settings inside the page's file system; a file renamed into place
// there (the store's atomic save) is copied to the browser's storage before the call returns.
const char* SaveDir();

// The first frame is on screen: the page hides its loading indicator.
void PageReady();

// Runs step once per animation frame until it returns false (the player quit): then the page
// shows that the shop is closed, with a way to open it again. Never returns to the caller.
[[noreturn]] void RunMainLoop(std::function<bool()> step);

// Called when the browser's back gesture or key was used.
void OnBack(std::function<void()> back);

// Called when the page covers the game (the prompt to turn the phone): play pauses as it does
// when the game loses focus.
void OnCovered(std::function<void()> covered);

// Tells a screen reader what the game shows in its notice line.
void Announce(const std::string& text);
// Tells the page the language of the game's texts (a catalog's code, pt_BR), for its own texts.
void TellLanguage(const std::string& code);

// Answers the page's read-only questions about the running game (a test's "get PATH" or
// "locate PATH" lines, as the runner takes them).
void OnQuery(std::function<std::string(const std::string&)> answer);

} // namespace web
