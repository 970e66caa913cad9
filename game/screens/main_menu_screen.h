// The main menu: background, the four buttons, the difficulty's label over
// the second, the hint of the hovered button and the credits taking turns.
#pragma once

#include "common/frame_input.h"
#include "game/screens/game_state.h"

// Music, the volumes, the credit's five seconds restarted (its phase kept),
// pictures and buttons.
void EnterMainMenu(GameState& game, uint32_t now);
// One frame of the menu: the credit moves on every five seconds.
void MainMenuFrame(GameState& game, const FrameInput& frame);
// A press on a button: the next difficulty here, or a change of screen. The
// arrow keys and Tab / Shift+Tab move the focus among the buttons, Enter or
// Space presses it.
ScreenChange HandleMainMenuInput(GameState& game, const FrameInput& input);

// The credit line of phases 1 to 3 (studio, author, rights); null for the
// other phases, which show the kit's logo or nothing.
const char* CreditLine(int phase);
