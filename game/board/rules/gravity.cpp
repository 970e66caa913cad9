#include "game/board/rules/gravity.h"

namespace {
constexpr int Bottom = BoardSize - 1;
constexpr int FreeColumnsNeeded = 4;
}  // namespace

bool GravityStep(Board& board) {
  bool landed = false;
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < Bottom; ++y) {
      if (board.at(x, y + 1) == CellCode::Empty && board.at(x, y) >= 0) {
        board.at(x, y + 1) = board.at(x, y);
        board.at(x, y) = CellCode::Empty;
        // The cell below the new place may not take a ball in this same step.
        if (y + 2 <= Bottom && board.at(x, y + 2) == CellCode::Empty)
          board.at(x, y + 2) = CellCode::Blocked;
      }
      if (board.at(x, y + 1) > 0) landed = true;
    }
  }
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y)
      if (board.at(x, y) == CellCode::Blocked) board.at(x, y) = CellCode::Empty;
  return landed;
}

void LetColumnFall(Board& board, int x) {
  int landing = Bottom;  // the lowest free cell of the current stretch
  for (int y = Bottom; y >= 0; --y) {
    const Cell value = board.at(x, y);
    if (value == CellCode::Empty) continue;
    if (value < 0) {
      landing = y - 1;  // a fixed cell: balls above it rest on it
      continue;
    }
    if (landing != y) {
      board.at(x, landing) = value;
      board.at(x, y) = CellCode::Empty;
    }
    --landing;
  }
}

void LetBallsFall(Board& board) {
  for (int x = 0; x < BoardSize; ++x) LetColumnFall(board, x);
}

bool HasBallOverGap(const Board& board) {
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < Bottom; ++y)
      if (board.at(x, y) >= 0 && board.at(x, y + 1) == CellCode::Empty) return true;
  return false;
}

int DropNewBalls(Board& board, GameSession& session, RandomGenerator& random) {
  int freeColumns = 0;
  for (int x = 0; x < BoardSize; ++x)
    if (board.at(x, 0) == CellCode::Empty && board.at(x, 1) == CellCode::Empty) ++freeColumns;
  if (freeColumns < FreeColumnsNeeded || session.ballsLeft <= 0) return 0;

  int dropped = 0;
  for (int x = 0; x < BoardSize; ++x) {
    // The chance is drawn for every column, so the draws stay in step.
    const bool chosen = random.Next() % 50 > 30;
    if (chosen && session.ballsLeft > 0 && board.at(x, 0) == CellCode::Empty) {
      board.at(x, 0) = static_cast<Cell>(random.Next() % 8 + 1);
      --session.ballsLeft;
      ++dropped;
    }
  }
  return dropped;
}
