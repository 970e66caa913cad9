// The launcher's input phase: hover with its sound, then the press.
#pragma once

#include <cstdint>

#include "launcher/launcher_state.h"

// A check box click: 1 becomes 0, any other value becomes 1.
int32_t ToggledChoice(int32_t value);

// Reads the mouse once, finds the hovered entry (the hover sound plays on
// entering an entry other than the last one hovered) and, while the button is
// held, acts on it: Play, Quit or one of the two check boxes.
void HandleLauncherInput(LauncherState& state);
