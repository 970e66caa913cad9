#include "game/board/rules/puzzle_solver.h"

#include <array>
#include <cstring>

#include "game/board/rules/colour_counts.h"
#include "game/board/rules/rotation.h"
#include "game/board/rules/settle.h"
#include "game/board/rules/slide.h"

namespace {

constexpr int CellTotal = BoardSize * BoardSize;
constexpr int KeyWords = (CellTotal * 4 + 63) / 64;
constexpr int PackOffset = 2;  // CellCode::Empty packs as 0
constexpr uint32_t NoParent = UINT32_MAX;

// A board packed four bits a cell: the exact identity of a position.
using PositionKey = std::array<uint64_t, KeyWords>;

bool Packable(const Board& board) {
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) {
      const int value = board.at(x, y) + PackOffset;
      if (value < 0 || value > 15) return false;
    }
  return true;
}

PositionKey Pack(const Board& board) {
  PositionKey key{};
  for (int i = 0; i < CellTotal; ++i) {
    const uint64_t nibble = static_cast<uint64_t>(board.at(i / BoardSize, i % BoardSize) + PackOffset);
    key[i / 16] |= nibble << (4 * (i % 16));
  }
  return key;
}

Board Unpack(const PositionKey& key) {
  Board board;
  for (int i = 0; i < CellTotal; ++i)
    board.at(i / BoardSize, i % BoardSize) =
        static_cast<Cell>(((key[i / 16] >> (4 * (i % 16))) & 15u) - PackOffset);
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

struct Node {
  PositionKey key;
  uint32_t parent;
  PuzzleMove move;
  bool stranded = false;  // stored so it is not reached again, never expanded
};

// Open addressing over node indices; grows at half load.
class PositionTable {
 public:
  explicit PositionTable(const std::vector<Node>& nodes) : nodes_(nodes), slots_(1 << 16, NoParent) {}

  // Returns false when the key is already stored; otherwise records index.
  bool Insert(const PositionKey& key, uint32_t index) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t slot = HashKey(key) & (slots_.size() - 1);
    while (slots_[slot] != NoParent) {
      if (nodes_[slots_[slot]].key == key) return false;
      slot = (slot + 1) & (slots_.size() - 1);
    }
    slots_[slot] = index;
    ++count_;
    return true;
  }

  bool Contains(const PositionKey& key) const {
    size_t slot = HashKey(key) & (slots_.size() - 1);
    while (slots_[slot] != NoParent) {
      if (nodes_[slots_[slot]].key == key) return true;
      slot = (slot + 1) & (slots_.size() - 1);
    }
    return false;
  }

 private:
  void Grow() {
    std::vector<uint32_t> old(slots_.size() * 2, NoParent);
    old.swap(slots_);
    for (uint32_t index : old) {
      if (index == NoParent) continue;
      size_t slot = HashKey(nodes_[index].key) & (slots_.size() - 1);
      while (slots_[slot] != NoParent) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = index;
    }
  }

  const std::vector<Node>& nodes_;
  std::vector<uint32_t> slots_;
  size_t count_ = 0;
};

// A colour with one or two balls can never be cleared when no balls drop in.
bool HasStrandedColour(const Board& board) {
  const ColourCounts counts = CountColours(board);
  for (int colour = CellCode::FirstColour; colour <= CellCode::LastColour; ++colour)
    if (counts[colour] == 1 || counts[colour] == 2) return true;
  return false;
}

std::vector<PuzzleMove> PathTo(const std::vector<Node>& nodes, uint32_t index) {
  std::vector<PuzzleMove> moves;
  for (; nodes[index].parent != NoParent; index = nodes[index].parent) moves.insert(moves.begin(), nodes[index].move);
  return moves;
}

}  // namespace

std::string MoveName(PuzzleMove move) {
  switch (move.kind) {
    case MoveKind::SlideLeft: return "L" + std::to_string(move.row);
    case MoveKind::SlideRight: return "R" + std::to_string(move.row);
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

void ApplyPuzzleMove(Board& board, MarkGrid& marks, PuzzleMove move) {
  switch (move.kind) {
    case MoveKind::SlideLeft: SlideRowLeft(board, move.row); break;
    case MoveKind::SlideRight: SlideRowRight(board, move.row); break;
    case MoveKind::SpinClockwise: RotateBoard(board, marks, SpinKind::Clockwise); break;
    case MoveKind::SpinCounterClockwise: RotateBoard(board, marks, SpinKind::CounterClockwise); break;
  }
  SettleBoard(board, marks);
}

SolveResult SolvePuzzle(const Board& start, int maxMoves, int64_t positionLimit) {
  SolveResult result;
  if (!Packable(start)) {
    result.outcome = SolveOutcome::Unsupported;
    return result;
  }
  MarkGrid marks;
  Board settled = start;
  SettleBoard(settled, marks);

  std::vector<Node> nodes;
  PositionTable table(nodes);
  nodes.push_back({Pack(settled), NoParent, {}, false});
  table.Insert(nodes[0].key, 0);
  result.positions = 1;
  if (IsCleared(settled)) {
    result.outcome = SolveOutcome::Solved;
    return result;
  }

  size_t layerBegin = 0;
  for (int depth = 1; depth <= maxMoves; ++depth) {
    const size_t layerEnd = nodes.size();
    if (layerBegin == layerEnd) break;  // every position has been expanded
    for (size_t index = layerBegin; index < layerEnd; ++index) {
      if (nodes[index].stranded) continue;
      const Board board = Unpack(nodes[index].key);
      for (PuzzleMove move : AllPuzzleMoves()) {
        Board next = board;
        ApplyPuzzleMove(next, marks, move);
        if (next == board) continue;
        const PositionKey key = Pack(next);
        if (table.Contains(key)) continue;
        if (static_cast<int64_t>(nodes.size()) >= positionLimit) {
          result.outcome = SolveOutcome::CutShort;
          result.depthSearched = depth - 1;
          return result;
        }
        const uint32_t child = static_cast<uint32_t>(nodes.size());
        nodes.push_back({key, static_cast<uint32_t>(index), move, false});
        table.Insert(key, child);
        result.positions = static_cast<int64_t>(nodes.size());
        if (IsCleared(next)) {
          result.outcome = SolveOutcome::Solved;
          result.moves = PathTo(nodes, child);
          result.depthSearched = depth - 1;
          return result;
        }
        nodes.back().stranded = HasStrandedColour(next);
      }
    }
    layerBegin = layerEnd;
    result.depthSearched = depth;
  }
  result.outcome = SolveOutcome::NoneWithinBudget;
  return result;
}
