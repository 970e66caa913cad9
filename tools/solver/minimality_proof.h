// The proof that a puzzle level needs its number of moves n: a search
// complete to n - 1 moves that finds no solution, and a solution of n moves.
#pragma once

#include "tools/solver/puzzle_solver.h"

struct MinimalityProof {
  // The complete search to n - 1 moves, or the shorter solution it found.
  SolveResult shorter;
  // A solution of n moves; the shorter one when there is one.
  SolveResult solution;
  // Every sequence of up to n - 1 moves was tried, and none clears the level.
  bool noShorter = false;
  // The length of the shortest solution, when known; -1 otherwise.
  int shortest = -1;
  // Positions stored or visited by both searches.
  int64_t positions = 0;
  // The process's CPU time in each search.
  double completeSeconds = 0;
  double solutionSeconds = 0;
  bool Holds(int moves) const { return noShorter && shortest == moves; }
};

// Two searches: the complete one to n - 1 moves stores the layers up to
// n - 2 and only looks at the last (a search to n moves would store the
// whole of layer n - 1 as well, by far the largest); the second finds a
// solution of n moves depth first with a small table. Level 10 takes some
// minutes and a few gigabytes.
MinimalityProof ProveMinimal(const Board& level, int moves);
