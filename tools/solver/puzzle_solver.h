// Breadth-first search for the shortest way to clear a puzzle board, using
// the game's own rules in the playing frame's order: slides, spins, gravity,
// clearing and cascades, with no new balls. A move may be made at every
// moment the game takes one (see README.md): on a board at rest, while lines
// clear, and in the frame a slide ends, before any ball falls. A position is
// the board at such a moment, clearing cells and unfallen balls included.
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
// The board a move leaves at the first moment the next move can be made.
// A slide: the row moves, a clearing under way ends during the slide, and in
// the frame the slide ends the lines are marked clearing before any ball
// falls. A spin: a clearing under way ends during it, the board turns, the
// balls fall and the lines are marked. The board must be at a moment a move
// can be made (as the search's positions are).
void MakeMoveAt(Board& board, MarkGrid& marks, PuzzleMove move);
// A board put in place, as the level's first frames take it to the first
// moment a move can be made: its balls fall, and the lines found start
// clearing.
void ReachFirstMoment(Board& board, MarkGrid& marks);
// No cell is clearing and no ball stands over a gap: a move made on this
// board needs no haste.
bool IsAtRest(const Board& board);
// From a moment a move can be made, the next one the game reaches when no
// move is made: the clearing ends, the balls fall, and any line found starts
// a clearing (a moment again) or the board is at rest. False, leaving the
// board unchanged, when it already is at rest.
bool WaitForNextMoment(Board& board, MarkGrid& marks);
// The search's settling: the board SettleBoard ends with, and the same count
// of clearings, reached with shortcuts for the columns and boards at rest.
int SettleBoardQuickly(Board& board, MarkGrid& marks);

enum class SolveOutcome { Solved, NoneWithinBudget, CutShort, Unsupported };

struct SolveResult {
  SolveOutcome outcome = SolveOutcome::NoneWithinBudget;
  std::vector<PuzzleMove> moves;  // the solution when Solved
  // The board each move of the solution is made on: the game's board at the
  // moment the button is to be pressed. A board not at rest (clearing cells,
  // or balls over a gap) asks for a quick move.
  std::vector<Board> movedOn;
  // Distinct positions stored by the layers completed, and visited by the
  // depth-first part.
  int64_t positions = 0;
  // The layers completed: how many positions were first reached after 0, 1,
  // 2, ... moves (0: the start's own moments).
  std::vector<int64_t> layerSizes;
  // Every sequence of up to this many moves was tried: no shorter solution
  // exists. A solution one move longer is therefore the shortest.
  int depthSearched = 0;
};

// Searches sequences of up to maxMoves moves from the start board (its
// first moments reached as the level's first frames reach them). First breadth
// first, each distinct position stored once in its layer, while the layers
// completed stay within half of positionLimit (a layer that would not is
// given up): that part is exhaustive and finds the shortest solution. Then depth first from the
// last layer completed, the moves leaving the fewest balls first, until a
// solution of at most maxMoves moves turns up (the shortest that search
// finds, not necessarily the shortest there is) or the rest of the limit is
// used up (CutShort). Boards holding values the search cannot pack (below -2
// or above 13) are Unsupported.
SolveResult SolvePuzzle(const Board& start, int maxMoves, int64_t positionLimit);
