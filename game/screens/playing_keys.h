// The playing screen's keys (and the gamepad's buttons, which the kit reports
// as keys), turned into the presses the pointer makes, so that every cost,
// sound, wait and refusal is the mouse's:
//   Up / Down choose a row (its two arrows light up), Left / Right press that
//   row's arrow; Page Up / Page Down, Q / E and the shoulders press the spin
//   buttons; Start presses the tutorial button; Tab / Shift+Tab move the
//   focus round the side panel's buttons and bars, where Left / Right move a
//   focused bar by one step and Enter or Space presses a focused button.
#pragma once

#include "game/screens/game_state.h"
#include "game/ui/frame_input.h"

// Moves the focus for this frame's keys and turns a key press into the
// frame's press (input.pressed, at the pressed button or bar step). True for
// the hover sound.
bool TakePlayingKeys(GameState& game, FrameInput& input);

// Where the help lines look while the keys lead: the focused bar's place (its
// area's lines), or nowhere for a button (its own lines follow the focus).
HelpPointer KeyFocusHelpPoint(const KeyboardPlay& keyboard);

// A frame round the focused bar while the keys lead (bars have no hover picture).
void DrawBarFocus(const ScreenButtons& buttons, const KeyboardPlay& keyboard);
