#include "tools/solver/puzzle_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "game/board/rules/colour_counts.h"
#include "game/board/rules/gravity.h"
#include "game/board/rules/match_scan.h"
#include "game/board/rules/rotation.h"
#include "game/board/rules/slide.h"
#include "tools/solver/eight_cells.h"

namespace {

constexpr int CellTotal = BoardSize * BoardSize;
constexpr int KeyWords = (CellTotal * 4 + 63) / 64;
constexpr int MinPackable = -2;  // CellCode::Empty
constexpr int MaxPackable = 13;
constexpr uint32_t NoParent = UINT32_MAX;

// A board packed four bits a cell: the exact identity of a position.
using PositionKey = std::array<uint64_t, KeyWords>;

bool Packable(const Board& board) {
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) {
      const int value = board.at(x, y);
      if (value < MinPackable || value > MaxPackable) return false;
    }
  return true;
}

// A cell packs as its low four bits, which tell the values -2..13 apart.
constexpr unsigned CellsPerWord = 16;
constexpr unsigned CellsPerLoad = 4;  // four 16-bit cells in one 64-bit load
static_assert(sizeof(Board) == CellTotal * sizeof(Cell));
static_assert(std::endian::native == std::endian::little, "cells are packed in memory order");

// The board is read in its own memory order (column by column), four cells
// at a time, and their low nibbles gathered into one 16-bit group.
PositionKey Pack(const Board& board) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&board.cells);
  PositionKey key{};
  unsigned cell = 0;
  for (; cell + CellsPerLoad <= CellTotal; cell += CellsPerLoad) {
    uint64_t four;
    std::memcpy(&four, bytes + cell * sizeof(Cell), sizeof four);
    four &= 0x000F000F000F000Full;
    four |= four >> 12;  // cell 1 beside cell 0, cell 3 beside cell 2
    four |= four >> 24;  // cells 2 and 3 beside cells 0 and 1
    key[cell / CellsPerWord] |= (four & 0xFFFFu) << (4 * (cell % CellsPerWord));
  }
  for (; cell < CellTotal; ++cell) {
    Cell value;
    std::memcpy(&value, bytes + cell * sizeof(Cell), sizeof value);
    key[cell / CellsPerWord] |= static_cast<uint64_t>(value & 15) << (4 * (cell % CellsPerWord));
  }
  return key;
}

Board Unpack(const PositionKey& key) {
  Board board;
  unsigned i = 0;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y, ++i) {
      const int nibble = static_cast<int>((key[i / CellsPerWord] >> (4 * (i % CellsPerWord))) & 15u);
      board.cells[x][y] = static_cast<Cell>(nibble >= 16 + MinPackable ? nibble - 16 : nibble);
    }
  return board;
}

uint64_t HashKey(const PositionKey& key) {
  uint64_t hash = 0x9E3779B97F4A7C15ull;
  for (uint64_t word : key) {
    hash ^= word + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    hash *= 0xBF58476D1CE4E5B9ull;
  }
  return hash ^ (hash >> 31);
}

// How a stored position was reached; its key lives in the PositionTable under
// the same index.
struct Node {
  uint32_t parent;
  PuzzleMove move;
  bool stranded = false;  // stored so it is not reached again, never expanded
};

// Every distinct position stored once, numbered in the order they came.
// Open addressing that grows at half load; each slot keeps the upper half of
// its key's hash, so a probe only reads a stored key when that half matches.
class PositionTable {
 public:
  static constexpr uint32_t Missing = UINT32_MAX;

  PositionTable() : slots_(1 << 12) {}

  uint32_t Find(const PositionKey& key, uint64_t hash) const {
    const uint32_t tag = static_cast<uint32_t>(hash >> 32);
    for (size_t slot = hash & Mask(); slots_[slot].index != Missing; slot = (slot + 1) & Mask())
      if (slots_[slot].tag == tag && keys_[slots_[slot].index] == key) return slots_[slot].index;
    return Missing;
  }

  // Stores a key that Find did not find; returns its number.
  uint32_t Add(const PositionKey& key, uint64_t hash) {
    if ((keys_.size() + 1) * 2 > slots_.size()) Grow();
    const uint32_t index = static_cast<uint32_t>(keys_.size());
    keys_.push_back(key);
    Place(hash, index);
    return index;
  }

  const PositionKey& Key(uint32_t index) const { return keys_[index]; }
  size_t Size() const { return keys_.size(); }

 private:
  struct Slot {
    uint32_t tag = 0;
    uint32_t index = Missing;
  };

  size_t Mask() const { return slots_.size() - 1; }

  void Place(uint64_t hash, uint32_t index) {
    size_t slot = hash & Mask();
    while (slots_[slot].index != Missing) slot = (slot + 1) & Mask();
    slots_[slot] = {static_cast<uint32_t>(hash >> 32), index};
  }

  void Grow() {
    slots_.assign(slots_.size() * 2, Slot{});
    for (uint32_t index = 0; index < keys_.size(); ++index) Place(HashKey(keys_[index]), index);
  }

  std::vector<PositionKey> keys_;
  std::vector<Slot> slots_;
};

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

// The second phase: depth-first from the last fully searched layer, the moves
// that leave the fewest balls first. Positions of the first phase are not
// searched again (they are, or lead to, positions of that layer), and a
// position met again with no more moves left than before is skipped.
class DeepSearch {
 public:
  DeepSearch(const PositionTable& table, size_t searchedEnd, int64_t budget)
      : table_(table), searchedEnd_(searchedEnd), budget_(budget) {}

  // Appends the moves of a solution of at most `remaining` moves, in reverse,
  // each with the board it is made on.
  bool Solve(const Board& board, int remaining, std::vector<PuzzleMove>& reversed, std::vector<Board>& movedOn) {
    struct Child {
      Moment moment;
      PositionKey key;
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
        if (remaining > 1 && !moment.stranded) children.push_back({moment, Pack(next), move});
        return true;
      });
      if (solved) return true;
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const Child& a, const Child& b) { return a.moment.balls < b.moment.balls; });
    for (const Child& child : children) {
      const uint64_t hash = HashKey(child.key);
      const uint32_t known = table_.Find(child.key, hash);
      if (known != PositionTable::Missing && known < searchedEnd_) continue;
      const uint32_t seen = visited_.Find(child.key, hash);
      if (seen != PositionTable::Missing) {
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
  const PositionTable& table_;
  size_t searchedEnd_;
  int64_t budget_;
  bool cutShort_ = false;
  MarkGrid marks_;
  PositionTable visited_;
  std::vector<int8_t> remainingAt_;  // moves left when each visited position was last searched
};

// The moves to a stored position, each with the board it was made on.
void PathTo(const std::vector<Node>& nodes, const PositionTable& table, uint32_t index, SolveResult& result) {
  for (; nodes[index].parent != NoParent; index = nodes[index].parent) {
    result.moves.insert(result.moves.begin(), nodes[index].move);
    result.movedOn.insert(result.movedOn.begin(), Unpack(table.Key(nodes[index].parent)));
  }
}

}  // namespace

SolveResult SolvePuzzle(const Board& start, int maxMoves, int64_t positionLimit) {
  SolveResult result;
  if (!Packable(start)) {
    result.outcome = SolveOutcome::Unsupported;
    return result;
  }
  MarkGrid marks;

  // First phase: breadth first, layer by layer, while the stored positions
  // stay within half the limit. Every layer completed is a proof that no
  // shorter solution exists. Layer 0 holds the start's own moments: those
  // the level's first frames pass through.
  const int64_t breadthLimit = std::max<int64_t>(1, positionLimit / 2);
  std::vector<Node> nodes;
  std::vector<int> balls;  // per stored position
  PositionTable table;
  bool breadthCut = false;
  // Stores a position not met before; false when the breadth limit is hit.
  auto store = [&](const Moment& moment, uint32_t parent, PuzzleMove move) {
    const PositionKey key = Pack(moment.board);
    const uint64_t hash = HashKey(key);
    if (table.Find(key, hash) != PositionTable::Missing) return true;
    if (static_cast<int64_t>(nodes.size()) >= breadthLimit) {
      breadthCut = true;
      return false;
    }
    nodes.push_back({parent, move, moment.stranded});
    balls.push_back(moment.balls);
    table.Add(key, hash);
    return true;
  };

  Board board = start;
  ReachFirstMoment(board, marks);
  for (bool first = true; first || WaitForNextMoment(board, marks); first = false) {
    const Moment moment = Assess(board);
    if (moment.cleared) {
      result.outcome = SolveOutcome::Solved;
      result.positions = 1;
      return result;
    }
    // The start is searched even when a colour is stranded.
    store({moment.board, moment.balls, false, false}, NoParent, {});
  }

  size_t layerBegin = 0, layerEnd = nodes.size();
  for (int depth = 1; depth <= maxMoves && !breadthCut; ++depth) {
    for (size_t index = layerBegin; index < layerEnd && !breadthCut; ++index) {
      if (nodes[index].stranded) continue;
      const Board from = Unpack(table.Key(static_cast<uint32_t>(index)));
      for (PuzzleMove move : AllPuzzleMoves()) {
        if (SlideChangesNothing(from, move)) continue;
        bool solved = false;
        ForEachMomentAfterMove(from, marks, move, [&](const Board& next) {
          const Moment moment = Assess(next);
          if (moment.cleared) {
            solved = true;
            return false;
          }
          if (depth == maxMoves) return true;  // the last layer is only looked at
          return store(moment, static_cast<uint32_t>(index), move);
        });
        if (solved) {
          result.outcome = SolveOutcome::Solved;
          PathTo(nodes, table, static_cast<uint32_t>(index), result);
          result.moves.push_back(move);
          result.movedOn.push_back(from);
          result.depthSearched = depth - 1;
          result.positions = static_cast<int64_t>(nodes.size());
          return result;
        }
        if (breadthCut) break;
      }
    }
    if (breadthCut) break;
    result.depthSearched = depth;
    layerBegin = layerEnd;
    layerEnd = nodes.size();
    if (layerBegin == layerEnd) break;  // nothing new can be reached
  }
  result.positions = static_cast<int64_t>(nodes.size());
  if (!breadthCut || result.depthSearched >= maxMoves) {
    result.outcome = SolveOutcome::NoneWithinBudget;
    return result;
  }

  // Second phase: depth first from every position of the last full layer,
  // those with the fewest balls first.
  std::vector<size_t> frontier;
  for (size_t index = layerBegin; index < layerEnd; ++index)
    if (!nodes[index].stranded) frontier.push_back(index);
  std::stable_sort(frontier.begin(), frontier.end(), [&](size_t a, size_t b) { return balls[a] < balls[b]; });

  DeepSearch search(table, layerEnd, positionLimit - static_cast<int64_t>(nodes.size()));
  const int remaining = maxMoves - result.depthSearched;
  for (size_t index : frontier) {
    std::vector<PuzzleMove> reversed;
    std::vector<Board> reversedOn;
    if (search.Solve(Unpack(table.Key(static_cast<uint32_t>(index))), remaining, reversed, reversedOn)) {
      result.outcome = SolveOutcome::Solved;
      PathTo(nodes, table, static_cast<uint32_t>(index), result);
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
