// The opening logo: a blocking fade in on white, a second held, a fade out.
#pragma once

#include "game/screens/game_state.h"

// Loads the logo's picture.
void EnterSplash(GameState& game);
// The whole fade within the first frame, no pointer and no input; then the
// main menu follows.
ScreenChange RunSplash(GameState& game);
