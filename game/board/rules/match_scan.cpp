#include "game/board/rules/match_scan.h"

#include "game/board/rules/eight_cells.h"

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

// Which columns and which rows hold three neighbours with the same value
// that is not empty: one bit each. Most boards between two moves hold no line
// at all, and this look, eight rows at a time, is far cheaper than walking the
// runs of every row and column.
struct LinesWithRuns {
  unsigned columns = 0;
  unsigned rows = 0;
};

LinesWithRuns FindLinesWithRuns(const Board& board) {
  LinesWithRuns lines;
  for (int firstRow = 0; firstRow <= 1; ++firstRow) {
    EightCells across{};
    for (int x = 0; x + 2 < BoardSize; ++x) {
      const EightCells left = EightRowsFrom(board, x, firstRow);
      across |= (left != CellCode::Empty) & (left == EightRowsFrom(board, x + 1, firstRow)) &
                (left == EightRowsFrom(board, x + 2, firstRow));
    }
    if (LaneBits(across) == 0) continue;
    for (int lane = 0; lane < 8; ++lane)
      if (across[lane] != 0) lines.rows |= 1u << (firstRow + lane);
  }
  for (int x = 0; x < BoardSize; ++x) {
    const EightCells upper = EightRowsFrom(board, x, 0);
    // Lane y: row y holds a ball or a fixed cell, and row y + 1 holds the same.
    const unsigned __int128 sameBelow =
        LaneBits((upper != CellCode::Empty) & (upper == EightRowsFrom(board, x, 1)));
    // ... and row y + 1 the same as row y + 2.
    if ((sameBelow & (sameBelow >> (8 * sizeof(Cell)))) != 0) lines.columns |= 1u << x;
  }
  return lines;
}

}  // namespace

int ScanForLines(const Board& board, MarkGrid& marks, GameSession& session) {
  marks = MarkGrid{};
  // Rows and columns without a line add nothing; skipping them changes no
  // mark and no score.
  const LinesWithRuns lines = FindLinesWithRuns(board);
  int detections = 0;
  for (int x = 0; x < BoardSize; ++x)
    if (lines.columns & (1u << x)) detections += ScanRuns(board, x, 0, 0, 1, marks, session);
  for (int y = 0; y < BoardSize; ++y)
    if (lines.rows & (1u << y)) detections += ScanRuns(board, 0, y, 1, 0, marks, session);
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
