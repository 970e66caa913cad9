// The launcher's input phase: hover or keyboard focus with its sound, then
// the press.
#pragma once

#include <cstdint>

#include "launcher/launcher_state.h"

// A check box click: 1 becomes 0, any other value becomes 1.
int32_t ToggledChoice(int32_t value);

// Reads the mouse and the keys once. The pointer hovers the entry under it;
// the arrow keys and Tab / Shift+Tab move a focus instead, in reading order
// (Online scores, Play FullScreen, Play, Quit, round at the ends), and
// whichever was used last is the hovered entry. The hover sound plays on
// entering an entry other than the last one hovered. While the button is
// held, or on Enter or Space, it acts on the hovered entry: Play, Quit or
// one of the two check boxes.
void HandleLauncherInput(LauncherState& state);
