#pragma once

// The desktop's ways of asking a program to stop: Ctrl-C, a kill, the terminal closed. A
// program that saves on its way out turns them into a flag its main loop reads.

#include <csignal>

namespace engine {

// Makes SIGINT, SIGTERM and SIGHUP (the terminal the program runs in was closed) set a flag
// instead of ending the process. The flag: 0 until the first of them arrives, then 1.
const volatile std::sig_atomic_t* installQuitSignals();

}  // namespace engine
