// Row slides: a row moves one cell sideways, the ball pushed out re-entering
// at the other end. Empty cells move like balls.
#pragma once

#include "game/board/board_model.h"

void SlideRowLeft(Board& board, int row);
void SlideRowRight(Board& board, int row);
