// A solver's solution played in the game: the whole playing frame, frame by
// frame, with the pointer on each move's button and the button held in the
// frame whose input finds the board the solver made the move on.
#pragma once

#include <string>
#include <string_view>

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

// A solution written as level_proof prints it ("L5 CW R6!": a move marked !
// is made before the board comes to rest), with the board each move is made
// on worked out from the start: an unmarked move on the board at rest, a
// marked one at the moment after the move before that lets the rest of the
// moves clear the board. Outcome Solved when they clear it, NoneWithinBudget
// when they do not, Unsupported when a name is not a move.
SolveResult SolutionOfMoves(const Board& start, std::string_view text);
