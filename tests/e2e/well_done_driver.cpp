// A driver of stop_signals_e2e.sh: starts the game on the playing screen of
// the puzzle mode after its tenth level, so that the game's first frame
// shows "WELL DONE".
#include "game/app/game.h"
#include "game/app/main_loop.h"
#include "game/app/screen_flow.h"
#include "game/board/game_start.h"

int main() {
  if (!StartUpGame()) return 0;
  GameState& game = Game();
  game.session.mode = GameMode::Puzzle;
  game.screen = ScreenState::Playing;
  EnterScreen(game, KClock::Milliseconds());
  game.session.level = 11;
  RequestRestart(game.session);
  while (RunOneFrame()) {
  }
  ShutDownGame();
  return 0;
}
