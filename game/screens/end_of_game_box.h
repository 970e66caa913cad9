// The end of a won time-attack or top-score game: with online play allowed,
// the score service is asked whether the result qualifies; a box over the
// frozen screen then takes the player's name and submits it, or says that the
// online scoring cannot be entered.
#pragma once

#include "game/screens/game_state.h"

// Runs within the playing frame that found the game won, and returns when the
// box has closed and the name, if any, has been submitted. Without online
// play it returns at once.
void RunEndOfGame(GameState& game);
