// The whole launcher: start-up, the main loop and the exit sequence.
#pragma once

#include "launcher/launcher_state.h"

// The title of the launcher's windows.
inline constexpr const char* LauncherTitle = "ROTARIX - made by the Rotarix team";

// Start-up, the main loop and the exit sequence. Returns the exit code, always 0.
int RunLauncher();

// The phases of RunLauncher, apart so that frames can be run one at a time.
// StartUpLauncher: kit, "prefs", the OpenGL probe (with the no-driver page),
// the launcher window, its pictures, font, sounds and pointers, and the
// music. False when the launcher must end before its main loop; then call
// EndLauncherDuringStartUp, which writes nothing and starts nothing.
bool StartUpLauncher(LauncherState& state);
// One turn of the main loop; false once the loop is left.
bool RunLauncherFrame(LauncherState& state);
// Releases everything, closes the window, writes "prefs" and, when Play was
// chosen, starts the game beside the launcher; then stops the kit.
void ExitLauncher(LauncherState& state);
void EndLauncherDuringStartUp(LauncherState& state);
