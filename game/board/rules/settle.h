// Resolving a board at once, without animation and without new balls: what
// the playing screen shows over many frames after a puzzle move.
#pragma once

#include "game/board/board_model.h"

// Lets every ball fall while one stands over an empty cell, then clears the
// lines found, and repeats until nothing falls and no line is left. `marks` is
// scratch space.
void SettleBoard(Board& board, MarkGrid& marks);
