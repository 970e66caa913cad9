// The playing screen's frame: board logic and drawing in their fixed order.
#pragma once

void PlayFrameBoard();
void DrawBall(int colour, int px, int py);
