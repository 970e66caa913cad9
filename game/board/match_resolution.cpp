#include "game/board/match_resolution.h"

#include "game/app/game_state.h"
#include "game/app/sound_cues.h"
#include "game/board/game_start.h"
#include "game/board/puzzle_levels.h"
#include "game/board/rules/colour_counts.h"
#include "game/board/rules/gravity.h"
#include "game/board/rules/match_scan.h"
#include "game/ui/end_of_game.h"
#include "platform/kit.h"

namespace {

constexpr int16_t LastLevel = 10;
constexpr int LineLength = 3;

bool RandomBoardMode(GameMode mode) { return mode == GameMode::TimeAttack || mode == GameMode::TopScore; }

bool BoardIdle(const BoardAnimation& anim) {
  return anim.dropOffset == 0 && anim.slideLeftRow < 0 && anim.slideRightRow < 0 && !anim.clearing;
}

void EndTimedOutGame(GameSession& session) {
  if (session.mode == GameMode::TimeAttack && session.timeLeft <= 0) session.gameOver = true;
}

// No colour can form a line any more: the game is won.
void EndWonGame(GameSession& session, const ColourCounts& counts) {
  if (RandomBoardMode(session.mode) && AllColoursBelow(counts, LineLength) && !session.gameOver) {
    session.gameOver = true;
    RunEndOfGame();
  }
}

void CompleteClearedLevel(GameSession& session, const ColourCounts& counts) {
  if (session.mode == GameMode::Puzzle && AllColoursBelow(counts, 1) && session.level <= LastLevel &&
      !PuzzleLevelUnreadable()) {
    ++session.level;
    PlayCue(Cue::LevelCompleted);
    StartGame();
  }
}

void ClearLines(GameState& game) {
  const int detections = ScanForLines(game.board, game.marks, game.session);
  if (detections > 0) {
    game.anim.clearing = true;
    game.anim.animStep = 0;
    game.anim.animTimer = KClock::Milliseconds();
  }
  for (int i = 0; i < detections; ++i) PlayCue(Cue::LineFound);
  MarkClearingCells(game.board, game.marks);
}

void EndGameOutOfMoves(GameSession& session, const BoardAnimation& anim) {
  if (session.mode == GameMode::Puzzle && session.movesLeft == 0 && !session.gameOver && BoardIdle(anim))
    session.gameOver = true;
}

}  // namespace

void EvaluateBoard() {
  GameState& game = Game();
  const ColourCounts counts = CountColours(game.board);
  game.marks = MarkGrid{};
  EndTimedOutGame(game.session);
  EndWonGame(game.session, counts);
  CompleteClearedLevel(game.session, counts);
  ClearLines(game);
  EndGameOutOfMoves(game.session, game.anim);
}

void FinishClearing() {
  GameState& game = Game();
  game.anim.clearing = false;
  EmptyClearingCells(game.board);
  if (RandomBoardMode(game.session.mode)) DropNewBalls();
}

void DropNewBalls() {
  GameState& game = Game();
  const int dropped = ::DropNewBalls(game.board, game.session, game.random);
  for (int i = 0; i < dropped; ++i) PlayCue(Cue::BallDropped);
}

void GravityStep() {
  if (::GravityStep(Game().board)) PlayCue(Cue::BallsLanded);
}
