// Match resolution on the game's board, with its sounds and end conditions.
#pragma once

void EvaluateBoard();
void FinishClearing();
void DropNewBalls();
void GravityStep();
