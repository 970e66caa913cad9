// The end-of-game driver of the score scripts (see end_of_game_driver.sh).
// Winning a real game by clicking takes far too long for a test, so this
// program, built from the game's own libraries and the real kit, starts the
// game as usual, enters a time-attack game at average difficulty and puts a
// board on it that can clear nothing more (two balls of each colour) with
// 6:55 left: the game's next evaluation ends the game as won and opens the
// end-of-game box, which then takes real input.
#include "game/app/game.h"
#include "game/app/main_loop.h"
#include "game/app/screen_flow.h"

int main() {
  if (!StartUpGame()) return 0;
  GameState& game = Game();
  game.session.mode = GameMode::TimeAttack;
  game.session.difficulty = Difficulty::Average;
  game.screen = ScreenState::Playing;
  EnterScreen(game, KClock::Milliseconds());
  for (int frame = 0; frame < 40 && RunOneFrame(); ++frame) {
  }
  Board won;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) won.at(x, y) = CellCode::Empty;
  for (int x = 0; x < BoardSize; ++x) won.at(x, 8) = static_cast<Cell>(x % 8 + 1);
  for (int x = 0; x < 7; ++x) won.at(x, 7) = static_cast<Cell>(x + 2);
  game.board = won;
  game.anim = BoardAnimation{};
  game.session.timeLeft = 415;  // 6:55 left
  bool running = true;
  while (running && !game.session.gameOver) running = RunOneFrame();
  for (int frame = 0; running && frame < 30; ++frame) running = RunOneFrame();
  ShutDownGame();
  return 0;
}
