// The playing screen: the board with its side panel. Its frame runs the
// board's steps inside the drawing, in the order that decides what a frame
// shows and when a rule fires; its input handles the panel, then the slides
// and spins.
#pragma once

#include "common/frame_input.h"
#include "game/screens/game_state.h"
#include "game/ui/playing_move.h"

// Asks for a new game (the next playing frame sets it up), then music, the
// volumes, the menu font's slot, the ball sheet and the buttons.
void EnterPlaying(GameState& game);

// The frame, draw phase; frame.now and the pointer were read as it began. It
// can block while the end-of-game box or the "WELL DONE" screen runs.
void PlayFrameBoard(GameState& game, const FrameInput& frame);

// The frame, input phase, after the hover scan: the keys move the focus
// (see playing_keys.h), and the frame's one move, a key's or else the held
// button's, is made. Quit to menu asks for the change of screen and ends
// the frame's input.
ScreenChange HandlePlayingInput(GameState& game, const FrameInput& input);

// The one place a move is made, however it came: the side panel's share (the
// bars, the volumes, its buttons), then, unless a spin runs, a slide or a
// spin, with the sound of an accepted one and the wait for the release
// whenever the board's rules say so.
ScreenChange MakeMove(GameState& game, const PlayingMove& move, uint32_t now);
