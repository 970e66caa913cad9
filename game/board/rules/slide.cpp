/*
 * Each slide saves the cell about to be overwritten, then shifts away from that end so every cell
 * is read before it is replaced.
 */
#include "game/board/rules/slide.h"

void SlideRowLeft(Board& board, int row) {
  const Cell wrapped = board.at(0, row);
  for (int x = 0; x < BoardSize - 1; ++x) board.at(x, row) = board.at(x + 1, row);
  board.at(BoardSize - 1, row) = wrapped;
}

void SlideRowRight(Board& board, int row) {
  const Cell wrapped = board.at(BoardSize - 1, row);
  for (int x = BoardSize - 1; x > 0; --x) board.at(x, row) = board.at(x - 1, row);
  board.at(0, row) = wrapped;
}
