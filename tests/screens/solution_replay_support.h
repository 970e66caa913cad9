// A solver's solution played in the game: the whole playing frame, frame by
// frame, with the pointer on each move's button and the button held in the
// frame whose input finds the board the solver made the move on.
#pragma once

#include <string>

#include "tools/solver/puzzle_solver.h"

struct ReplayPace {
  int speed = 5;      // the game speed, 1..5
  int frameMs = 14;   // the clock between two frames
};

// The playing-screen button of a move.
int ButtonOfMove(PuzzleMove move);

// Plays the solution on the game's current puzzle level, which must be at
// its start. Each move is pressed in the first frame at whose input the
// game's board is the board the solver made it on and the game takes that
// move; then the frames run until the level changes or the board comes to
// rest. Returns "" when every move was pressed, or what went wrong.
std::string ReplaySolution(const SolveResult& solution, ReplayPace pace, int frameLimitPerMove = 3000);
