// The playing screen: the board with its side panel. Its frame runs the
// board's steps inside the drawing, in the order that decides what a frame
// shows and when a rule fires; its input handles the panel, then the slides
// and spins.
#pragma once

#include "game/screens/game_state.h"
#include "game/ui/frame_input.h"

// Asks for a new game (the next playing frame sets it up), then music, the
// volumes, the menu font's slot, the ball sheet and the buttons.
void EnterPlaying(GameState& game);

// The frame, draw phase; frame.now and the pointer were read as it began. It
// can block while the end-of-game box or the "WELL DONE" screen runs.
void PlayFrameBoard(GameState& game, const FrameInput& frame);

// The frame, input phase, after the hover scan: the keys made into presses
// (see playing_keys.h), the side panel's bars and buttons, then a press on a
// slide or spin button. Quit to menu asks for the
// change of screen and ends the frame's input.
ScreenChange HandlePlayingInput(GameState& game, const FrameInput& input);

// A press on a slide (8..25) or spin (6, 7) button, as the input phase makes
// it: the board's rules accept or refuse the move, an accepted one sounds,
// and the handler waits for the button's release whenever its rules say so.
void PressMoveButton(GameState& game, int hotSpot, uint32_t now);
