#include "game/board/game_start.h"

void StartGame() {}
void RequestRestart() {}
void ChooseMode(int) {}
