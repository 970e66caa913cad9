// Finding and scoring lines of three or more equal cells.
#pragma once

#include "game/board/board_model.h"

// Clears the marks, then looks at every cell as the possible inner cell of a
// horizontal and of a vertical line. Each such detection marks the whole line
// with -1 and scores it into the session (score + 2k, timeLeft + k for the
// k-th cell; a black cell adds 6k and 2k more). The board is not changed, so
// a line of n is found, and scored, from each of its n - 2 inner cells.
// Returns the number of detections.
int ScanForLines(const Board& board, MarkGrid& marks, GameSession& session);

// Every marked cell becomes CellCode::Clearing.
void MarkClearingCells(Board& board, const MarkGrid& marks);
// Every CellCode::Clearing cell becomes CellCode::Empty.
void EmptyClearingCells(Board& board);
