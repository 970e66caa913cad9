// Eight neighbouring cells of one column, compared all at once: the solver's
// settling uses it to tell cheaply when there is nothing to do.
#pragma once

#include <cstring>

#include "game/board/board_model.h"

using EightCells = Cell __attribute__((vector_size(8 * sizeof(Cell))));

// Rows firstRow..firstRow + 7 of column x (firstRow 0 or 1).
inline EightCells EightRowsFrom(const Board& board, int x, int firstRow) {
  EightCells cells;
  std::memcpy(&cells, &board.cells[x][firstRow], sizeof cells);
  return cells;
}

// The lanes as one number: non-zero when any lane is.
inline unsigned __int128 LaneBits(EightCells lanes) {
  unsigned __int128 bits;
  std::memcpy(&bits, &lanes, sizeof bits);
  return bits;
}
