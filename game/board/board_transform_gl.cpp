/*
 * SetBoardTransform with an empty body: it ignores both float arguments and changes nothing.
 */
#include "game/board/board_transform.h"

void SetBoardTransform(float, float) {}
