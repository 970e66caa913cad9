// The closing "WELL DONE" screen after the tenth puzzle level.
#pragma once

#include "game/screens/game_state.h"

// Over the frozen last frame, until Space or the left button (tested before
// each frame) or the window closes; the game is over, the board stays as it
// was. Runs within the playing frame that started the game.
void ShowPuzzleComplete(GameState& game);
