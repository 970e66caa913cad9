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

// The line through (x, y) along (dx, dy): its ends are found by walking both
// ways while the cells stay on the board and equal the inner cell's value.
void MarkAndScoreLine(const Board& board, int x, int y, int dx, int dy, MarkGrid& marks,
                      GameSession& session) {
  const Cell value = board.at(x, y);
  auto inside = [](int cx, int cy) { return cx >= 0 && cx < BoardSize && cy >= 0 && cy < BoardSize; };
  int startX = x, startY = y;
  while (inside(startX - dx, startY - dy) && board.at(startX - dx, startY - dy) == value) {
    startX -= dx;
    startY -= dy;
  }
  int endX = x, endY = y;
  while (inside(endX + dx, endY + dy) && board.at(endX + dx, endY + dy) == value) {
    endX += dx;
    endY += dy;
  }
  int k = 0;
  for (int cx = startX, cy = startY;; cx += dx, cy += dy, ++k) {
    marks.at(cx, cy) = Marked;
    ScoreLineCell(value, k, session);
    if (cx == endX && cy == endY) break;
  }
}

bool IsInnerCell(const Board& board, int x, int y, int dx, int dy) {
  const Cell value = board.at(x, y);
  return value != CellCode::Empty && board.at(x - dx, y - dy) == value &&
         board.at(x + dx, y + dy) == value;
}

}  // namespace

int ScanForLines(const Board& board, MarkGrid& marks, GameSession& session) {
  marks = MarkGrid{};
  int detections = 0;
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < BoardSize; ++y) {
      if (x >= 1 && x <= BoardSize - 2 && IsInnerCell(board, x, y, 1, 0)) {
        MarkAndScoreLine(board, x, y, 1, 0, marks, session);
        ++detections;
      }
      if (y >= 1 && y <= BoardSize - 2 && IsInnerCell(board, x, y, 0, 1)) {
        MarkAndScoreLine(board, x, y, 0, 1, marks, session);
        ++detections;
      }
    }
  }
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
