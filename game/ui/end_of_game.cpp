#include "game/ui/end_of_game.h"

void RunEndOfGame() {}
