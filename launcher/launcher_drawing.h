// What the launcher draws in a frame besides its pointer: its window.
#pragma once

#include "launcher/launcher_state.h"

// Background, the highlight of the entry hovered in the previous frame, the
// texts, and the ticks of the two check boxes with the online notice.
void DrawLauncher(const LauncherState& state);