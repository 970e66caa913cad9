/*
 * Alternates gravity and line clearing until a scan finds no line, scoring into a throwaway
 * session.
 */
#include "game/board/rules/settle.h"

#include "game/board/rules/gravity.h"
#include "game/board/rules/match_scan.h"

int SettleBoard(Board& board, MarkGrid& marks) {
  GameSession unscored;  // the puzzle mode shows no score
  for (int clearings = 0;; ++clearings) {
    LetBallsFall(board);
    if (ScanForLines(board, marks, unscored) == 0) return clearings;
    MarkClearingCells(board, marks);
    EmptyClearingCells(board);
  }
}
