// The random board of time attack and top score.
#pragma once

#include "game/board/board_model.h"

// Fills the board column by column, top to bottom: a colour 1..7, black on a
// 3 in 50 second draw, drawn again while it equals the cell to its left or the
// cell above (the top row and the left column are not compared). The draws
// are made in exactly this order, so a seed replays the same board.
void FillBoardRandom(Board& board, RandomGenerator& random);
