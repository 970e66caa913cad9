#include "game/app/game_state.h"

GameState& Game() {
  static GameState state;
  return state;
}

void ResetGameState() {
  GameState& game = Game();
  game.~GameState();
  new (&game) GameState();
}
