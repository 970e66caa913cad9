#include "game/board/puzzle_levels.h"

void LoadPuzzleLevel() {}
void ShowPuzzleComplete() {}
