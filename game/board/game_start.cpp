#include "game/board/game_start.h"

#include "game/app/game_state.h"
#include "game/board/puzzle_levels.h"
#include "game/board/rules/random_fill.h"

namespace {
constexpr int16_t BallsPerDifficulty = 50;
constexpr int16_t TimeAttackSeconds = 600;
constexpr int16_t LevelAfterTheLast = 11;
}  // namespace

void StartGame() {
  GameState& game = Game();
  GameSession& session = game.session;
  game.anim.slideLeftRow = -1;
  game.anim.slideRightRow = -1;
  session.gameOver = false;
  session.levelUnreadable = false;
  session.ballsLeft = static_cast<int16_t>(BallsPerDifficulty * DifficultyNumber(session.difficulty));

  switch (session.mode) {
    case GameMode::TimeAttack:
    case GameMode::TopScore:
      session.score = 0;
      session.timeLeft = TimeAttackSeconds;
      FillBoardRandom(game.board, game.random);
      break;
    case GameMode::Puzzle:
      if (session.level == LevelAfterTheLast)
        ShowPuzzleComplete();
      else
        LoadPuzzleLevel();
      break;
    case GameMode::None:
      break;
  }
}

void RequestRestart() { Game().session.boardReady = false; }

void ChooseMode(int mode) {
  Game().session.mode = static_cast<GameMode>(mode);
  Game().session.level = 1;
}
