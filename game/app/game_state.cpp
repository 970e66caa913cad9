/*
 * One static GameState, its window, and an in-place reset that rebuilds it.
 */
#include "game/app/game_state.h"

#include <memory>

GameState& Game() {
  static GameState state;
  return state;
}

KDisplay* GameDisplay() { return Game().display.get(); }

void ResetGameState() {
  GameState& game = Game();
  std::destroy_at(&game);
  std::construct_at(&game);
}
