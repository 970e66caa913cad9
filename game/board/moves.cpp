#include "game/board/moves.h"

void StartSlide(int) {}
void StartSpin(int) {}
void SpinStep() {}
