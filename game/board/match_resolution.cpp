/*
 * Judges a settled board and ends clearings. The win, loss and level-up checks each set gameOver
 * or raise the level once. StartClearingLines turns the lines it finds into Clearing cells and
 * restarts the burst timer. FinishClearing empties those cells and, in the random-board modes,
 * drops new balls.
 */
#include "game/board/match_resolution.h"

#include "game/board/board_timing.h"
#include "game/board/game_start.h"
#include "game/board/rules/gravity.h"
#include "game/board/rules/match_scan.h"

namespace {

constexpr int16_t LastLevel = 10;
constexpr int LineLength = 3;

bool RandomBoardMode(GameMode mode) { return mode == GameMode::TimeAttack || mode == GameMode::TopScore; }

}  // namespace

void EndTimedOutGame(GameSession& session) {
  if (session.mode == GameMode::TimeAttack && session.timeLeft <= 0) session.gameOver = true;
}

bool EndWonGame(GameSession& session, const ColourCounts& counts) {
  // An already finished game returns false, so the end-of-game box opens only once; with fewer
  // than three balls of every colour, no colour can make a run of three.
  if (!RandomBoardMode(session.mode) || !AllColoursBelow(counts, LineLength) || session.gameOver) return false;
  session.gameOver = true;
  return true;
}

bool CompleteClearedLevel(GameSession& session, const ColourCounts& counts) {
  // A limit of 1 means no ball of any colour is left. The level check stops at 10, whose step to
  // 11 StartGame reports as all levels done.
  if (session.mode != GameMode::Puzzle || !AllColoursBelow(counts, 1) || session.level > LastLevel ||
      PuzzleLevelUnreadable(session))
    return false;
  ++session.level;
  return true;
}

int StartClearingLines(Board& board, MarkGrid& marks, GameSession& session, BoardAnimation& anim,
                       uint32_t now) {
  const int detections = ScanForLines(board, marks, session);
  if (detections > 0) {
    anim.clearing = true;
    anim.animStep = 0;
    anim.animTimer = now;
  }
  MarkClearingCells(board, marks);
  return detections;
}

void EndGameOutOfMoves(GameSession& session, const BoardAnimation& anim) {
  if (session.mode == GameMode::Puzzle && session.movesLeft == 0 && !session.gameOver && BoardIdle(anim))
    session.gameOver = true;
}

int FinishClearing(Board& board, GameSession& session, BoardAnimation& anim, RandomGenerator& random) {
  anim.clearing = false;
  EmptyClearingCells(board);
  return RandomBoardMode(session.mode) ? DropNewBalls(board, session, random) : 0;
}
