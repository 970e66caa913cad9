// The mode-select screen: the three modes with their pictures and titles, two
// title banners that grow and shrink in turn, the strip back to the menu.
#pragma once

#include "common/frame_input.h"
#include "game/screens/game_state.h"

// Music, the volumes, the picture and the buttons.
void EnterModeSelect(GameState& game);
// One frame of the screen: the banners switch every five seconds (timed from
// the stamp the main menu set) and step at most once per frame.
void ModeSelectFrame(GameState& game, const FrameInput& frame);
// A press on a mode chooses it (from the first puzzle level); the strip goes
// back to the main menu. The keys move and press a focus as in the main
// menu; the gamepad's B presses the strip.
ScreenChange HandleModeSelectInput(GameState& game, const FrameInput& input);
