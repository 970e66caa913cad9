#include "tools/solver/puzzle_solver.h"

#include <algorithm>
#include <optional>

#include "game/board/rules/colour_counts.h"
#include "game/board/rules/gravity.h"
#include "game/board/rules/match_scan.h"
#include "game/board/rules/rotation.h"
#include "game/board/rules/slide.h"
#include "tools/solver/compact_key.h"
#include "tools/solver/eight_cells.h"
#include "tools/solver/position_layers.h"
#include "tools/solver/position_table.h"

namespace {

// A board the search can pack: every cell empty or within the key's values.
bool Packable(const Board& board) {
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) {
      const int value = board.at(x, y);
      if (value != CellCode::Empty && (value < SmallestKeyValue || value > LargestKeyValue)) return false;
    }
  return true;
}

int FilledCells(const Board& board) {
  int filled = 0;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) filled += board.at(x, y) != CellCode::Empty;
  return filled;
}

// A colour with one or two balls can never be cleared when no balls drop in.
bool HasStrandedColour(const ColourCounts& counts) {
  for (int colour = CellCode::FirstColour; colour <= CellCode::LastColour; ++colour)
    if (counts[colour] == 1 || counts[colour] == 2) return true;
  return false;
}

// A slide of a row whose cells are all alike (most often all empty) changes
// nothing, and is skipped before the costly settling.
bool SlideChangesNothing(const Board& board, PuzzleMove move) {
  if (move.kind != MoveKind::SlideLeft && move.kind != MoveKind::SlideRight) return false;
  for (int x = 1; x < BoardSize; ++x)
    if (board.at(x, move.row) != board.at(0, move.row)) return false;
  return true;
}

}  // namespace

std::string MoveName(PuzzleMove move) {
  switch (move.kind) {
    case MoveKind::SlideLeft: return {'L', static_cast<char>('0' + move.row)};
    case MoveKind::SlideRight: return {'R', static_cast<char>('0' + move.row)};
    case MoveKind::SpinClockwise: return "CW";
    case MoveKind::SpinCounterClockwise: return "CCW";
  }
  return "?";
}

std::optional<PuzzleMove> ParseMoveName(std::string_view name) {
  if (name == "CW") return PuzzleMove{MoveKind::SpinClockwise, 0};
  if (name == "CCW") return PuzzleMove{MoveKind::SpinCounterClockwise, 0};
  if (name.size() == 2 && (name[0] == 'L' || name[0] == 'R') && name[1] >= '0' && name[1] <= '8')
    return PuzzleMove{name[0] == 'L' ? MoveKind::SlideLeft : MoveKind::SlideRight,
                      static_cast<int8_t>(name[1] - '0')};
  return std::nullopt;
}

const std::vector<PuzzleMove>& AllPuzzleMoves() {
  static const std::vector<PuzzleMove> moves = [] {
    std::vector<PuzzleMove> list;
    for (int8_t row = 0; row < BoardSize; ++row) list.push_back({MoveKind::SlideLeft, row});
    for (int8_t row = 0; row < BoardSize; ++row) list.push_back({MoveKind::SlideRight, row});
    list.push_back({MoveKind::SpinClockwise, 0});
    list.push_back({MoveKind::SpinCounterClockwise, 0});
    return list;
  }();
  return moves;
}

bool IsCleared(const Board& board) { return AllColoursBelow(CountColours(board), 1); }

namespace {

// ---- settling quickly ----
// The search settles millions of boards, nearly all of them at rest after a
// few falls. Looking at eight cells of a column at once tells cheaply when
// there is nothing to do: a column where no ball stands over a gap, a board
// with no three equal neighbours anywhere.

// A ball in the column can fall only if some ball stands directly over an
// empty cell: the lowest ball that falls has nothing else under it.
bool ColumnHasBallOverGap(const Board& board, int x) {
  const EightCells upper = EightRowsFrom(board, x, 0);
  const EightCells lower = EightRowsFrom(board, x, 1);
  return LaneBits((upper >= 0) & (lower == CellCode::Empty)) != 0;
}

// Whether three neighbours in a row or a column hold the same value that is
// not empty: exactly when the match scan would find a line.
bool AnyLine(const Board& board) {
  for (int firstRow = 0; firstRow <= 1; ++firstRow) {
    EightCells across{};
    for (int x = 0; x + 2 < BoardSize; ++x) {
      const EightCells left = EightRowsFrom(board, x, firstRow);
      across |= (left != CellCode::Empty) & (left == EightRowsFrom(board, x + 1, firstRow)) &
                (left == EightRowsFrom(board, x + 2, firstRow));
    }
    if (LaneBits(across) != 0) return true;
  }
  for (int x = 0; x < BoardSize; ++x) {
    const EightCells upper = EightRowsFrom(board, x, 0);
    // Lane y: row y holds a ball or a fixed cell, and row y + 1 the same.
    const unsigned __int128 sameBelow = LaneBits((upper != CellCode::Empty) & (upper == EightRowsFrom(board, x, 1)));
    // ... and row y + 1 the same as row y + 2.
    if ((sameBelow & (sameBelow >> (8 * sizeof(Cell)))) != 0) return true;
  }
  return false;
}

bool AnyClearingCell(const Board& board) {
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y)
      if (board.at(x, y) == CellCode::Clearing) return true;
  return false;
}

bool AnyBallOverGap(const Board& board) {
  for (int x = 0; x < BoardSize; ++x)
    if (ColumnHasBallOverGap(board, x)) return true;
  return false;
}

// The evaluation of an idle board, as far as the search needs it: every line
// found starts clearing (its cells marked), nothing falls.
void MarkLines(Board& board, MarkGrid& marks) {
  GameSession unscored;  // the puzzle mode shows no score
  if (!AnyLine(board) || ScanForLines(board, marks, unscored) == 0) return;
  MarkClearingCells(board, marks);
}

// Every ball falls as far as it can: the falls of the frames that follow.
void LetEveryBallFall(Board& board) {
  for (int x = 0; x < BoardSize; ++x)
    if (ColumnHasBallOverGap(board, x)) LetColumnFall(board, x);
}

int BallCount(const ColourCounts& counts) {
  int balls = 0;
  for (int count : counts) balls += count;
  return balls;
}

// Calls visit(board) for the moment a move leaves and for every later moment
// the board passes through while it settles, until visit returns false or
// the board is at rest.
template <typename Visit>
bool ForEachMomentAfterMove(const Board& start, MarkGrid& marks, PuzzleMove move, Visit visit) {
  Board board = start;
  MakeMoveAt(board, marks, move);
  do {
    if (!visit(board)) return false;
  } while (WaitForNextMoment(board, marks));
  return true;
}

}  // namespace

int SettleBoardQuickly(Board& board, MarkGrid& marks) {
  GameSession unscored;  // the puzzle mode shows no score
  for (int clearings = 0;; ++clearings) {
    LetEveryBallFall(board);
    if (!AnyLine(board) || ScanForLines(board, marks, unscored) == 0) return clearings;
    MarkClearingCells(board, marks);
    EmptyClearingCells(board);
  }
}

void MakeMoveAt(Board& board, MarkGrid& marks, PuzzleMove move) {
  switch (move.kind) {
    case MoveKind::SlideLeft:
    case MoveKind::SlideRight:
      // The slide's row moves at once; the clearing shares the slide's
      // counter and ends three ticks into it; no ball falls while the row
      // slides, and the frame the slide ends in looks for lines first.
      if (move.kind == MoveKind::SlideLeft) {
        SlideRowLeft(board, move.row);
      } else {
        SlideRowRight(board, move.row);
      }
      EmptyClearingCells(board);
      MarkLines(board, marks);
      break;
    case MoveKind::SpinClockwise:
    case MoveKind::SpinCounterClockwise:
      // No ball falls while the board turns; the clearing ends meanwhile.
      EmptyClearingCells(board);
      RotateBoard(board, marks, move.kind == MoveKind::SpinClockwise ? SpinKind::Clockwise : SpinKind::CounterClockwise);
      LetEveryBallFall(board);
      MarkLines(board, marks);
      break;
  }
}

void ReachFirstMoment(Board& board, MarkGrid& marks) {
  LetEveryBallFall(board);
  MarkLines(board, marks);
}

bool IsAtRest(const Board& board) { return !AnyClearingCell(board) && !AnyBallOverGap(board); }

bool WaitForNextMoment(Board& board, MarkGrid& marks) {
  if (IsAtRest(board)) return false;
  EmptyClearingCells(board);
  LetEveryBallFall(board);
  MarkLines(board, marks);
  return true;
}

namespace {

// What the search keeps of a position it met after a move.
struct Moment {
  Board board;
  int balls = 0;
  bool cleared = false;   // the level is complete
  bool stranded = false;  // some colour can no longer be cleared
};

Moment Assess(const Board& board) {
  const ColourCounts counts = CountColours(board);
  return {board, BallCount(counts), AllColoursBelow(counts, 1), HasStrandedColour(counts)};
}

// The start's own moments (layer 0) are searched even when a colour is
// stranded; a later position with a stranded colour is stored, so it is not
// reached again, but never searched from.
bool SearchedFrom(const Board& board, int depth) { return depth == 0 || !HasStrandedColour(CountColours(board)); }

template <int Words>
using Layers = std::vector<KeyArray<CompactKey<Words>>>;

template <int Words>
bool InAnyLayer(const Layers<Words>& layers, const CompactKey<Words>& key) {
  for (const auto& layer : layers)
    if (LayerHolds(layer, key)) return true;
  return false;
}

// The second phase: depth-first from the last fully searched layer, the moves
// that leave the fewest balls first. Positions of the first phase are not
// searched again (they are, or lead to, positions of that layer), and a
// position met again with no more moves left than before is skipped.
template <int Words>
class DeepSearch {
  using Key = CompactKey<Words>;

 public:
  DeepSearch(const Layers<Words>& searched, int64_t budget) : searched_(searched), budget_(budget) {}

  // Appends the moves of a solution of at most `remaining` moves, in reverse,
  // each with the board it is made on.
  bool Solve(const Board& board, int remaining, std::vector<PuzzleMove>& reversed, std::vector<Board>& movedOn) {
    struct Child {
      Moment moment;
      Key key;
      PuzzleMove move;
    };
    std::vector<Child> children;
    bool solved = false;
    for (PuzzleMove move : AllPuzzleMoves()) {
      if (SlideChangesNothing(board, move)) continue;
      ForEachMomentAfterMove(board, marks_, move, [&](const Board& next) {
        const Moment moment = Assess(next);
        if (moment.cleared) {
          reversed.push_back(move);
          movedOn.push_back(board);
          solved = true;
          return false;
        }
        if (remaining > 1 && !moment.stranded) children.push_back({moment, PackCompact<Words>(next), move});
        return true;
      });
      if (solved) return true;
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const Child& a, const Child& b) { return a.moment.balls < b.moment.balls; });
    for (const Child& child : children) {
      if (InAnyLayer(searched_, child.key)) continue;
      const uint64_t hash = HashCompactKey(child.key);
      const uint32_t seen = visited_.Find(child.key, hash);
      if (seen != PositionTable<Key>::Missing) {
        if (remainingAt_[seen] >= remaining - 1) continue;
        remainingAt_[seen] = static_cast<int8_t>(remaining - 1);
      } else {
        if (budget_ <= 0) {
          cutShort_ = true;
          return false;
        }
        --budget_;
        visited_.Add(child.key, hash);
        remainingAt_.push_back(static_cast<int8_t>(remaining - 1));
      }
      if (Solve(child.moment.board, remaining - 1, reversed, movedOn)) {
        reversed.push_back(child.move);
        movedOn.push_back(board);
        return true;
      }
      if (cutShort_) return false;
    }
    return false;
  }

  bool CutShort() const { return cutShort_; }
  int64_t Visited() const { return static_cast<int64_t>(visited_.Size()); }

 private:
  const Layers<Words>& searched_;
  int64_t budget_;
  bool cutShort_ = false;
  MarkGrid marks_;
  PositionTable<Key> visited_;
  std::vector<int8_t> remainingAt_;  // moves left when each visited position was last searched
};

// The moves from the start to `board`, a position of layer `depth`, each with
// the board it was made on. The layers keep no links back, so each step back
// looks through the layer before for a position that one move takes there:
// once per solution, and no dearer than the search that stored the layers.
template <int Words>
void AppendPathTo(const Layers<Words>& layers, int depth, const Board& board, SolveResult& result) {
  std::vector<PuzzleMove> moves(static_cast<size_t>(depth));
  std::vector<Board> movedOn(static_cast<size_t>(depth));
  MarkGrid marks;
  CompactKey<Words> target = PackCompact<Words>(board);
  for (int step = depth; step > 0; --step) {
    bool found = false;
    for (const CompactKey<Words>& key : layers[step - 1]) {
      const Board from = UnpackCompact(key);
      if (!SearchedFrom(from, step - 1)) continue;
      for (PuzzleMove move : AllPuzzleMoves()) {
        if (SlideChangesNothing(from, move)) continue;
        ForEachMomentAfterMove(from, marks, move, [&](const Board& next) {
          found = PackCompact<Words>(next) == target;
          return !found;
        });
        if (found) {
          moves[step - 1] = move;
          movedOn[step - 1] = from;
          target = key;
          break;
        }
      }
      if (found) break;
    }
  }
  result.moves.insert(result.moves.end(), moves.begin(), moves.end());
  result.movedOn.insert(result.movedOn.end(), movedOn.begin(), movedOn.end());
}

int64_t StoredPositions(const std::vector<int64_t>& layerSizes) {
  int64_t stored = 0;
  for (int64_t size : layerSizes) stored += size;
  return stored;
}

template <int Words>
SolveResult SolveWithKeysOf(const Board& start, int maxMoves, int64_t positionLimit) {
  using Key = CompactKey<Words>;
  SolveResult result;
  MarkGrid marks;

  // First phase: breadth first, layer by layer, while the stored positions
  // stay within half the limit. Every layer completed is a proof that no
  // shorter solution exists. Layer 0 holds the start's own moments: those
  // the level's first frames pass through.
  const int64_t breadthLimit = std::max<int64_t>(1, positionLimit / 2);
  Layers<Words> layers;
  {
    LayerBuilder<Key> first(layers);
    Board board = start;
    ReachFirstMoment(board, marks);
    for (bool firstMoment = true; firstMoment || WaitForNextMoment(board, marks); firstMoment = false) {
      if (IsCleared(board)) {
        result.outcome = SolveOutcome::Solved;
        result.positions = 1;
        return result;
      }
      first.Add(PackCompact<Words>(board));
    }
    layers.push_back(first.Finish());
    result.layerSizes.push_back(static_cast<int64_t>(layers.back().size()));
  }

  bool breadthCut = false;
  for (int depth = 1; depth <= maxMoves; ++depth) {
    const bool lastLayer = depth == maxMoves;  // only looked at, not stored
    const int64_t stored = StoredPositions(result.layerSizes);
    LayerBuilder<Key> next(layers);
    for (const Key& key : layers[depth - 1]) {
      const Board from = UnpackCompact(key);
      if (!SearchedFrom(from, depth - 1)) continue;
      for (PuzzleMove move : AllPuzzleMoves()) {
        if (SlideChangesNothing(from, move)) continue;
        bool solved = false;
        ForEachMomentAfterMove(from, marks, move, [&](const Board& moment) {
          solved = IsCleared(moment);
          if (!solved && !lastLayer) next.Add(PackCompact<Words>(moment));
          return !solved;
        });
        if (solved) {
          result.outcome = SolveOutcome::Solved;
          AppendPathTo(layers, depth - 1, from, result);
          result.moves.push_back(move);
          result.movedOn.push_back(from);
          result.depthSearched = depth - 1;
          result.positions = stored + static_cast<int64_t>(next.MergedSize());
          return result;
        }
      }
      if (stored + static_cast<int64_t>(next.MergedSize()) > breadthLimit) break;
    }
    if (!lastLayer) {
      next.Flush();
      if (stored + static_cast<int64_t>(next.MergedSize()) > breadthLimit) {
        breadthCut = true;  // the layer is given up: the depth-first phase takes over
        break;
      }
    }
    result.depthSearched = depth;
    if (lastLayer) break;
    layers.push_back(next.Finish());
    result.layerSizes.push_back(static_cast<int64_t>(layers.back().size()));
    if (layers.back().empty()) break;  // nothing new can be reached
  }
  result.positions = StoredPositions(result.layerSizes);
  if (!breadthCut) {
    result.outcome = SolveOutcome::NoneWithinBudget;
    return result;
  }

  // Second phase: depth first from every position of the last full layer,
  // those with the fewest balls first.
  const int frontierDepth = result.depthSearched;
  const KeyArray<Key>& frontierLayer = layers[frontierDepth];
  struct FrontierEntry {
    int balls;
    size_t index;
  };
  std::vector<FrontierEntry> frontier;
  for (size_t index = 0; index < frontierLayer.size(); ++index) {
    const Moment moment = Assess(UnpackCompact(frontierLayer[index]));
    if (frontierDepth == 0 || !moment.stranded) frontier.push_back({moment.balls, index});
  }
  std::stable_sort(frontier.begin(), frontier.end(),
                   [](const FrontierEntry& a, const FrontierEntry& b) { return a.balls < b.balls; });

  DeepSearch<Words> search(layers, positionLimit - result.positions);
  const int remaining = maxMoves - frontierDepth;
  for (const FrontierEntry& entry : frontier) {
    const Board board = UnpackCompact(frontierLayer[entry.index]);
    std::vector<PuzzleMove> reversed;
    std::vector<Board> reversedOn;
    if (search.Solve(board, remaining, reversed, reversedOn)) {
      result.outcome = SolveOutcome::Solved;
      AppendPathTo(layers, frontierDepth, board, result);
      result.moves.insert(result.moves.end(), reversed.rbegin(), reversed.rend());
      result.movedOn.insert(result.movedOn.end(), reversedOn.rbegin(), reversedOn.rend());
      result.positions += search.Visited();
      return result;
    }
    if (search.CutShort()) break;
  }
  result.positions += search.Visited();
  result.outcome = search.CutShort() ? SolveOutcome::CutShort : SolveOutcome::NoneWithinBudget;
  return result;
}

}  // namespace

SolveResult SolvePuzzle(const Board& start, int maxMoves, int64_t positionLimit) {
  if (!Packable(start)) {
    SolveResult result;
    result.outcome = SolveOutcome::Unsupported;
    return result;
  }
  // The smallest key that holds the start's filled cells holds every later
  // position's: no move fills a cell.
  const int words = KeyWordsFor(FilledCells(start));
  if (words <= 4) return SolveWithKeysOf<4>(start, maxMoves, positionLimit);
  if (words <= 5) return SolveWithKeysOf<5>(start, maxMoves, positionLimit);
  if (words <= 7) return SolveWithKeysOf<7>(start, maxMoves, positionLimit);
  return SolveWithKeysOf<KeyWordsFor(CellTotal)>(start, maxMoves, positionLimit);
}
