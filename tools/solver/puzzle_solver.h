// Breadth-first search for the shortest way to clear a puzzle board, using
// the game's own rules: slides, spins, gravity, clearing and cascades, with
// no new balls. Between two moves the board is allowed to settle completely.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/board_model.h"

enum class MoveKind : uint8_t { SlideLeft, SlideRight, SpinClockwise, SpinCounterClockwise };

struct PuzzleMove {
  MoveKind kind = MoveKind::SlideLeft;
  int8_t row = 0;  // slides only
  bool operator==(const PuzzleMove&) const = default;
};

// "L3" (row 3 left), "R0", "CW", "CCW".
std::string MoveName(PuzzleMove move);
std::optional<PuzzleMove> ParseMoveName(std::string_view name);
// The 20 moves of the playing screen: nine left slides, nine right, two spins.
const std::vector<PuzzleMove>& AllPuzzleMoves();

// True when no cell holds one of the eight colours: the level is complete.
bool IsCleared(const Board& board);
// Makes the move on a settled board and settles the result with the game's
// own rules, as they are written: the plain version of what the search does.
void ApplyPuzzleMove(Board& board, MarkGrid& marks, PuzzleMove move);
// The search's settling: the board SettleBoard ends with, and the same count
// of clearings, reached with shortcuts for the columns and boards at rest.
int SettleBoardQuickly(Board& board, MarkGrid& marks);

enum class SolveOutcome { Solved, NoneWithinBudget, CutShort, Unsupported };

struct SolveResult {
  SolveOutcome outcome = SolveOutcome::NoneWithinBudget;
  std::vector<PuzzleMove> moves;  // the solution when Solved
  int64_t positions = 0;          // distinct positions stored or visited
  // Every sequence of up to this many moves was tried: no shorter solution
  // exists. A solution one move longer is therefore the shortest.
  int depthSearched = 0;
};

// Searches sequences of up to maxMoves moves from the start board (settled
// first, as the level's first frames settle it). First breadth first, each
// distinct position stored once, while half of positionLimit lasts: that part
// is exhaustive and finds the shortest solution. Then depth first from the
// last layer completed, the moves leaving the fewest balls first, until a
// solution of at most maxMoves moves turns up (the shortest that search
// finds, not necessarily the shortest there is) or the rest of the limit is
// used up (CutShort). Boards holding values the search cannot pack (below -2
// or above 13) are Unsupported.
SolveResult SolvePuzzle(const Board& start, int maxMoves, int64_t positionLimit);
