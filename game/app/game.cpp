/*
 * Keeps one static GameState and rebuilds it in place on reset.
 */
#include "game/app/game.h"

#include <memory>

GameState& Game() {
  static GameState state;
  return state;
}

void ResetGameState() {
  GameState& game = Game();
  std::destroy_at(&game);
  std::construct_at(&game);
}
