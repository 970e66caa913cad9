#include "game/board/rules/settle.h"

#include "game/board/rules/gravity.h"
#include "game/board/rules/match_scan.h"

void SettleBoard(Board& board, MarkGrid& marks) {
  GameSession unscored;  // the puzzle mode shows no score
  for (;;) {
    LetBallsFall(board);
    if (ScanForLines(board, marks, unscored) == 0) return;
    MarkClearingCells(board, marks);
    EmptyClearingCells(board);
  }
}
