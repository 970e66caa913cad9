// The one instance of the game's records, held by the wiring layer.
#pragma once

#include "game/screens/game_state.h"

GameState& Game();
// Puts every record back to its program-start value (kit objects released).
void ResetGameState();
