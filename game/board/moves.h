// The player's moves: row slides and board spins, as plain steps over the
// game's records with the time handed in. Sounds and the wait for the
// button's release belong to the caller, which is told what happened.
#pragma once

#include <cstdint>

#include "game/board/board_model.h"

enum class SlideDirection { Left, Right };

// Slides row 0..8 one cell left or right at once (the animation shows it
// afterwards): true when accepted. Refused, changing nothing, while a row
// slides, balls fall, the game is over or, in the puzzle mode, no move is
// left. A slide costs a point in top score (never below 0) and a move in the
// puzzle mode.
bool StartSlide(Board& board, GameSession& session, BoardAnimation& anim, int row, SlideDirection direction,
                uint32_t now);

enum class SpinStart {
  Ignored,  // the game is over: nothing happens
  Refused,  // the mode's price cannot be paid, or balls fall
  Started,
};

// A press on a spin button: the floors its price may not go below are taken
// in every mode, then the spin starts if the mode's price can be paid.
SpinStart StartSpin(GameSession& session, BoardAnimation& anim, SpinKind kind);

// One frame of a running spin: a degree of turn, the zoom out and back, one
// unit of its price per (6 - speed) x 25 ms; at the quarter turn the cells
// turn and the spin ends.
void SpinStep(Board& board, MarkGrid& marks, GameSession& session, BoardAnimation& anim, uint32_t now);
