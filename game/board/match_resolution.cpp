#include "game/board/match_resolution.h"

void EvaluateBoard() {}
void FinishClearing() {}
void DropNewBalls() {}
void GravityStep() {}
