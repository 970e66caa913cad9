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
// Makes the move on a settled board and settles the result.
void ApplyPuzzleMove(Board& board, MarkGrid& marks, PuzzleMove move);

enum class SolveOutcome { Solved, NoneWithinBudget, CutShort, Unsupported };

struct SolveResult {
  SolveOutcome outcome = SolveOutcome::NoneWithinBudget;
  std::vector<PuzzleMove> moves;  // the shortest solution when Solved
  int64_t positions = 0;          // distinct positions stored
  int depthSearched = 0;          // every sequence of this many moves was tried
};

// Searches sequences of up to maxMoves moves from the start board (settled
// first, as the level's first frames settle it), storing each distinct
// position once. Stops with CutShort when more than positionLimit positions
// would be stored. Boards holding values the search cannot pack (below -2 or
// above 13) are Unsupported.
SolveResult SolvePuzzle(const Board& start, int maxMoves, int64_t positionLimit);
