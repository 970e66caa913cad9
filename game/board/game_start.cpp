/*
 * Sets up the session, animation and board records for a new game, a restart or a mode choice.
 * StartGame resets the counters. In the two random-board modes it also fills the board. In the
 * puzzle mode it only tells the caller whether to place a level (PutPuzzleLevel or
 * FailPuzzleLevel) or show the closing screen.
 */
#include "game/board/game_start.h"

#include "game/board/rules/random_fill.h"

namespace {
constexpr int16_t BallsPerDifficulty = 50;
constexpr int16_t TimeAttackSeconds = 600;
// One past the last puzzle level: CompleteClearedLevel raises level 10 to this value, and
// StartGame answers it with AllLevelsDone.
constexpr int16_t LevelAfterTheLast = 11;

void EmptyBoard(Board& board) {
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) board.at(x, y) = CellCode::Empty;
}
}  // namespace

GameStartNeed StartGame(Board& board, GameSession& session, BoardAnimation& anim, RandomGenerator& random) {
  anim.slideLeftRow = -1;
  anim.slideRightRow = -1;
  session.gameOver = false;
  session.levelUnreadable = false;
  // For example, difficulty number 2 gives 100 balls for DropNewBalls to hand out.
  session.ballsLeft = static_cast<int16_t>(BallsPerDifficulty * DifficultyNumber(session.difficulty));

  switch (session.mode) {
    case GameMode::TimeAttack:
    case GameMode::TopScore:
      session.score = 0;
      session.timeLeft = TimeAttackSeconds;
      FillBoardRandom(board, random);
      return GameStartNeed::Nothing;
    case GameMode::Puzzle:
      // Score and time keep whatever they held: the puzzle mode uses neither.
      return session.level == LevelAfterTheLast ? GameStartNeed::AllLevelsDone : GameStartNeed::PuzzleLevel;
    case GameMode::None:
      break;
  }
  return GameStartNeed::Nothing;
}

void RequestRestart(GameSession& session) { session.boardReady = false; }

void ChooseMode(GameSession& session, GameMode mode) {
  session.mode = mode;
  session.level = 1;
}

void PutPuzzleLevel(Board& board, GameSession& session, const Board& level) {
  board = level;
  session.movesLeft = session.level;
}

void FailPuzzleLevel(Board& board, GameSession& session) {
  EmptyBoard(board);
  session.gameOver = true;
  session.movesLeft = 0;
  // PuzzleLevelUnreadable reads this flag, and CompleteClearedLevel then refuses to count the
  // empty board as cleared.
  session.levelUnreadable = true;
}

bool PuzzleLevelUnreadable(const GameSession& session) {
  return session.mode == GameMode::Puzzle && session.levelUnreadable;
}
