#pragma once

// The game torn down between test cases, so one executable runs all its cases in one process
// (in any order) as if each had the process to itself.

namespace gamereset {

// Closes and frees the windows while the managers they call on their way out are still
// there, ends the battle and takes its layer off the scene, drops the scene with its timers,
// actions and listeners, lets the skeleton library go, destroys every singleton (the last made first), lets the main
// scene and the view go, and puts the design size, the ports, the random source, the saves (none held,
// none pending), the log, the clock and the save hook back to their defaults. Safe to call when nothing was started.
void resetGame();

}  // namespace gamereset
