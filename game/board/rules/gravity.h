// Falling balls and new balls from the top.
#pragma once

#include "game/board/board_model.h"

// Moves every ball that stands over an empty cell down by one cell. Cells are
// visited column by column, top to bottom, so a stack of touching balls over a
// gap comes down one ball per step, the lowest first, while balls separated by
// gaps come down together. Returns whether any ball stands in rows 1..8 after
// its place was looked at (the landing sound).
bool GravityStep(Board& board);

// Lets every ball fall as far as it can at once: the board that repeated
// gravity steps end with. Balls keep their order within a column and rest on
// the floor or on any cell that is neither a ball nor empty.
void LetBallsFall(Board& board);
// The same for one column.
void LetColumnFall(Board& board, int x);

// True while some ball (a value of 0 or more) stands directly over an empty
// cell, which is when the playing screen starts a fall.
bool HasBallOverGap(const Board& board);

// Drops new balls into the top row once at least four columns have both top
// cells empty: each column has a 19 in 50 chance, while balls are left and
// its top cell is empty. Returns how many balls were dropped.
int DropNewBalls(Board& board, GameSession& session, RandomGenerator& random);
