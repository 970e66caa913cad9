// The wiring of the screens: each phase of a frame goes to the screen that is
// on, and every change of screen is carried out here, in one place.
#pragma once

#include <cstdint>

#include "game/screens/game_state.h"
#include "game/ui/frame_input.h"

// The pointer, the left button, the keys and the clock as they are now: what
// the input phase of a frame is handed. It looks at the button and the keys,
// which takes the presses made since the last look (see KControls): one look
// a frame, so that a click or a key is seen by the phase that acts on it.
FrameInput ReadFrameInput();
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
