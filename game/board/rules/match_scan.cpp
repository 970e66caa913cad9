#include "game/board/rules/match_scan.h"

namespace {

constexpr int16_t Marked = -1;

// Adds one cell of a line, counted k from the line's left or upper end.
void ScoreLineCell(Cell value, int k, GameSession& session) {
  if (value == CellCode::Black) {
    session.timeLeft = static_cast<int16_t>(session.timeLeft + 2 * k);
    session.score = static_cast<int16_t>(session.score + 6 * k);
  }
  session.score = static_cast<int16_t>(session.score + 2 * k);
  session.timeLeft = static_cast<int16_t>(session.timeLeft + k);
}

// A run of `length` equal cells from (x, y) along (dx, dy) is one line, found
// from each of its length - 2 inner cells: it is marked, and scored that many
// times, the k-th cell from its left or upper end adding k-based amounts.
int MarkAndScoreRun(const Board& board, int x, int y, int dx, int dy, int length, MarkGrid& marks,
                    GameSession& session) {
  const Cell value = board.at(x, y);
  const int detections = length - 2;
  for (int k = 0; k < length; ++k) {
    marks.at(x + k * dx, y + k * dy) = Marked;
    for (int detection = 0; detection < detections; ++detection) ScoreLineCell(value, k, session);
  }
  return detections;
}

// Walks one row or column and handles every run of three or more equal cells
// that are not empty.
int ScanRuns(const Board& board, int x, int y, int dx, int dy, MarkGrid& marks, GameSession& session) {
  int detections = 0;
  int start = 0;
  while (start < BoardSize) {
    const Cell value = board.at(x + start * dx, y + start * dy);
    int length = 1;
    while (start + length < BoardSize && board.at(x + (start + length) * dx, y + (start + length) * dy) == value)
      ++length;
    if (value != CellCode::Empty && length >= 3)
      detections += MarkAndScoreRun(board, x + start * dx, y + start * dy, dx, dy, length, marks, session);
    start += length;
  }
  return detections;
}

}  // namespace

int ScanForLines(const Board& board, MarkGrid& marks, GameSession& session) {
  marks = MarkGrid{};
  int detections = 0;
  for (int x = 0; x < BoardSize; ++x) detections += ScanRuns(board, x, 0, 0, 1, marks, session);
  for (int y = 0; y < BoardSize; ++y) detections += ScanRuns(board, 0, y, 1, 0, marks, session);
  return detections;
}

void MarkClearingCells(Board& board, const MarkGrid& marks) {
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y)
      if (marks.at(x, y) == Marked) board.at(x, y) = CellCode::Clearing;
}

void EmptyClearingCells(Board& board) {
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y)
      if (board.at(x, y) == CellCode::Clearing) board.at(x, y) = CellCode::Empty;
}
