// The playing screen's keys (and the gamepad's buttons, which the kit reports
// as keys), turned into the focus they move and the move they make, the same
// move a click on that button makes:
//   Up / Down choose a row (its two arrows light up), Left / Right slide it
//   by its arrows; Page Up / Page Down, Q / E and the shoulders spin; Start
//   shows the tutorial; Tab / Shift+Tab move the focus round the side panel's
//   buttons and bars, where Left / Right move a focused bar by one step and
//   Enter or Space presses a focused button.
#pragma once

#include "common/frame_input.h"
#include "game/screens/game_state.h"
#include "game/ui/playing_move.h"

struct KeyedMove {
  bool newHover = false;  // the hover sound
  PlayingMove move;       // none when the keys only moved the focus
};

// Moves the focus for this frame's keys; the move they make, if any.
KeyedMove TakePlayingKeys(ScreenButtons& buttons, KeyboardPlay& keyboard, const FrameKeys& keys);

// Where the help lines look while the keys lead: the focused bar's place (its
// area's lines), or nowhere for a button (its own lines follow the focus).
HelpPointer KeyFocusHelpPoint(const KeyboardPlay& keyboard);

// A frame round the focused bar while the keys lead (bars have no hover picture).
void DrawBarFocus(const ScreenButtons& buttons, const KeyboardPlay& keyboard);
