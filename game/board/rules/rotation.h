// The quarter turn of the whole board, through the scratch grid.
#pragma once

#include "game/board/board_model.h"

// Clockwise: the old top row becomes the right column, its left end on top.
// Counter-clockwise: the old top row becomes the left column, its left end at
// the bottom. SpinKind::None leaves the board as it is. The scratch grid is
// left holding the copy the turn went through.
void RotateBoard(Board& board, MarkGrid& scratch, SpinKind kind);
