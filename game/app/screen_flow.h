// The wiring of the screens: each phase of a frame goes to the screen that is
// on, and every change of screen is carried out here, in one place.
#pragma once

#include <cstdint>

#include "common/frame_input.h"
#include "game/screens/game_state.h"

// The input phase of a frame is handed ReadFrameInput (common/frame_input.h).
// The pointer and the clock without a look at the button (never pressed):
// what the draw phase is handed.
FrameInput ReadPointerAndClock();

// The draw phase of the current screen.
void DrawScreen(GameState& game, const FrameInput& frame);
// The input phase: nothing at all while the tutorial runs; otherwise the
// frame's input is read, the hovered button found (with the hover sound)
// unless the keys lead, and
// the current screen handles the press, changing the screen if it asks to.
void HandleInput(GameState& game);

// Releases the old screen's pictures, buttons and music and loads the new
// screen's: the screen is `game.screen`, entered at `now`.
void EnterScreen(GameState& game, uint32_t now);
// Carries out a change of screen: the zoom-out, then entering the new screen
// with the time after it; or the end of the run.
void ChangeScreen(GameState& game, ScreenChange change);
