/*
 * Turns the board a quarter through the scratch grid: clockwise writes the turned copy into
 * scratch and copies it back; counter-clockwise copies first, then reads it back turned.
 */
#include "game/board/rules/rotation.h"

namespace {
constexpr int Last = BoardSize - 1;
}

void RotateBoard(Board& board, MarkGrid& scratch, SpinKind kind) {
  if (kind == SpinKind::Clockwise) {
    for (int x = 0; x < BoardSize; ++x)
      for (int y = 0; y < BoardSize; ++y) scratch.at(x, y) = board.at(y, Last - x);
    for (int x = 0; x < BoardSize; ++x)
      for (int y = 0; y < BoardSize; ++y) board.at(x, y) = scratch.at(x, y);
  } else if (kind == SpinKind::CounterClockwise) {
    for (int x = 0; x < BoardSize; ++x)
      for (int y = 0; y < BoardSize; ++y) scratch.at(x, y) = board.at(x, y);
    for (int x = 0; x < BoardSize; ++x)
      for (int y = 0; y < BoardSize; ++y) board.at(x, y) = scratch.at(Last - y, x);
  }
}
