#include "game/board/board_frame.h"

void PlayFrameBoard() {}
void DrawBall(int, int, int) {}
