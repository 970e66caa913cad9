// Resolving a board at once, without animation and without new balls: what
// the playing screen shows over many frames after a puzzle move.
#pragma once

#include "game/board/board_model.h"

// Lets every ball fall as far as it can, then clears the lines found, and
// repeats until nothing falls and no line is left: the board the playing
// screen comes to rest on when no balls drop in. `marks` is
// scratch space. Returns how many times lines were cleared: 0 means no ball
// left the board, so its colour counts are unchanged.
int SettleBoard(Board& board, MarkGrid& marks);
