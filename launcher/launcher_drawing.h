// What the launcher draws in a frame: its window and its own pointer.
#pragma once

#include "launcher/launcher_state.h"

// Background, the highlight of the entry hovered in the previous frame, the
// texts, and the ticks of the two check boxes with the online notice.
void DrawLauncher(const LauncherState& state);
// The pointer's shadow and the pointer (its button shape while it hovers a
// hot spot, not while the keys lead), at the mouse position read afresh.
void DrawLauncherPointer(const LauncherState& state);
