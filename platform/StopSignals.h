// The signals that ask the game to end: SIGTERM (a session or a supervisor ending it), SIGINT
// (Ctrl+C), SIGHUP (its terminal closed) and SIGQUIT (Ctrl+\). Caught, they end the game the way
// closing its window does: the current frame or script command finishes, the window's place is
// stored, the saves handed to the writer reach the disk, and then the process ends by the same
// signal, so that whoever started it sees how it ended. A repeated signal changes nothing (a
// closed terminal may send more than one). The browser build has no signals: nothing is caught.
#pragma once

namespace stop_signals {

// Catches the signals (those ignored from the start stay ignored, as under nohup); call it first
// in main, before any thread starts.
void Install();
// The signal caught, or 0 while none has come.
int Received();
// The signal's name ("SIGTERM"), for messages.
const char* Name(int signal);
// When a signal was caught: ends the process by it (its default action). Returns otherwise.
void EndByReceivedSignal();

} // namespace stop_signals
