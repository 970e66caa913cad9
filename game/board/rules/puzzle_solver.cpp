/*
 * Searches for a move sequence that clears a puzzle board, applying each move through
 * ApplyPuzzleMove so the board settles between moves. Positions are packed into fixed-size keys,
 * stored once in a Node vector, and found through PositionTable, which indexes that vector.
 * SolvePuzzle searches breadth first, layer by layer, until the stored nodes reach half of
 * positionLimit; a solution found in that phase has the fewest moves. If the limit cuts a layer
 * first, DeepSearch continues depth first from the last complete layer with the rest of the
 * budget, and paths are rebuilt from parent indices.
 */
#include "game/board/rules/puzzle_solver.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <cstring>

#include "game/board/rules/colour_counts.h"
#include "game/board/rules/rotation.h"
#include "game/board/rules/settle.h"
#include "game/board/rules/slide.h"

namespace {

constexpr int CellTotal = BoardSize * BoardSize;
// Sixteen four-bit cells fit in a word, rounded up: nine rows of nine give 81 cells, or 324 bits,
// so 6 words, and the upper bits of the last word stay zero.
constexpr int KeyWords = (CellTotal * 4 + 63) / 64;
constexpr int PackOffset = 2;  // CellCode::Empty packs as 0
// Marks both the root's missing parent and an empty table slot, so no node can have this index.
constexpr uint32_t NoParent = UINT32_MAX;

// A board packed four bits a cell: the exact identity of a position.
using PositionKey = std::array<uint64_t, KeyWords>;

// Pack keeps only four bits a cell, so a value outside -2..13 must be refused here or two boards
// could share a key.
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
    // Cell i is column i / BoardSize and row i % BoardSize, stored in word i / 16 at bit 4 * (i %
    // 16); for example, i = 17 lands in word 1, bits 4..7.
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
  // The final shift brings high bits down, since PositionTable masks the hash to its low bits.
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
  // Holds the vector by reference, so it sees nodes added later; the slot count stays a power of
  // two so the hash can be masked.
  explicit PositionTable(const std::vector<Node>& nodes) : nodes_(nodes), slots_(1 << 16, NoParent) {}

  // Returns false when the key is already stored; otherwise records index.
  bool Insert(const PositionKey& key, uint32_t index) {
    // Keeps the load at most half: with 65536 slots, the 32769th insert doubles the table first,
    // which keeps probe runs short and always leaves an empty slot to end them.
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

  std::optional<uint32_t> Find(const PositionKey& key) const {
    size_t slot = HashKey(key) & (slots_.size() - 1);
    while (slots_[slot] != NoParent) {
      if (nodes_[slots_[slot]].key == key) return slots_[slot];
      slot = (slot + 1) & (slots_.size() - 1);
    }
    return std::nullopt;
  }

 private:
  void Grow() {
    std::vector<uint32_t> old(slots_.size() * 2, NoParent);
    // After the swap, slots_ is the doubled, empty array; keys go back in without comparison
    // because they are already distinct.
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

std::vector<PuzzleMove> PathTo(const std::vector<Node>& nodes, uint32_t index) {
  std::vector<PuzzleMove> moves;
  for (; nodes[index].parent != NoParent; index = nodes[index].parent) moves.insert(moves.begin(), nodes[index].move);
  return moves;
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
  // Spins parse with row 0, as AllPuzzleMoves builds them, so parsed moves compare equal to its
  // entries; rows above 8 give no move.
  if (name.size() == 2 && (name[0] == 'L' || name[0] == 'R') && name[1] >= '0' && name[1] <= '8')
    return PuzzleMove{name[0] == 'L' ? MoveKind::SlideLeft : MoveKind::SlideRight,
                      static_cast<int8_t>(name[1] - '0')};
  return std::nullopt;
}

const std::vector<PuzzleMove>& AllPuzzleMoves() {
  // Built once. Both search phases try moves in this order, which decides which of several equally
  // good solutions is found.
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

namespace {

// The second phase: depth-first from the last fully searched layer, the moves
// that leave the fewest balls first. Positions of the first phase are not
// searched again (they are, or lead to, positions of that layer), and a
// position met again with no more moves left than before is skipped.
class DeepSearch {
 public:
  DeepSearch(const std::vector<Node>& nodes, const PositionTable& table, size_t searchedEnd, int64_t budget)
      : nodes_(nodes), table_(table), searchedEnd_(searchedEnd), budget_(budget) {}

  // Appends the moves of a solution of at most `remaining` moves, in reverse.
  bool Solve(const Board& board, int remaining, std::vector<PuzzleMove>& reversed) {
    struct Child {
      Board board;
      PuzzleMove move;
      int balls;
    };
    std::vector<Child> children;
    // Each move is tested for a clear before the depth check, so all moves are still tried with
    // one move left; only uncleared children that keep moves and have no stranded colour are
    // queued.
    for (PuzzleMove move : AllPuzzleMoves()) {
      if (SlideChangesNothing(board, move)) continue;
      Board next = board;
      ApplyPuzzleMove(next, marks_, move);
      if (next == board) continue;
      const ColourCounts counts = CountColours(next);
      if (AllColoursBelow(counts, 1)) {
        // The clearing move is appended first and each caller adds its own move on the way back,
        // so reversed ends up deepest first.
        reversed.push_back(move);
        return true;
      }
      if (remaining == 1 || HasStrandedColour(counts)) continue;
      int balls = 0;
      for (int count : counts) balls += count;
      children.push_back({next, move, balls});
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const Child& a, const Child& b) { return a.balls < b.balls; });
    for (const Child& child : children) {
      const PositionKey key = Pack(child.board);
      const std::optional<uint32_t> known = table_.Find(key);
      // Only nodes before searchedEnd are skipped; nodes stored in the cut, partial layer lie
      // beyond it and are searched.
      if (known && *known < searchedEnd_) continue;
      const uint64_t hash = HashKey(key);
      // visited_ is keyed by the hash alone and keeps the most moves left with which each position
      // was entered.
      const auto seen = visited_.find(hash);
      if (seen != visited_.end()) {
        // Example: a position entered earlier with 3 moves left is reached now with remaining 5,
        // so 4 left; it is searched again and its entry set to 4. Re-entries spend no budget.
        if (seen->second >= remaining - 1) continue;
        seen->second = static_cast<int8_t>(remaining - 1);
      } else {
        // Only a new position spends budget; once none is left, cutShort_ makes every caller
        // return false at once.
        if (budget_ <= 0) {
          cutShort_ = true;
          return false;
        }
        --budget_;
        visited_.emplace(hash, static_cast<int8_t>(remaining - 1));
      }
      if (Solve(child.board, remaining - 1, reversed)) {
        reversed.push_back(child.move);
        return true;
      }
      if (cutShort_) return false;
    }
    return false;
  }

  bool CutShort() const { return cutShort_; }
  int64_t Visited() const { return static_cast<int64_t>(visited_.size()); }

 private:
  const std::vector<Node>& nodes_;
  const PositionTable& table_;
  size_t searchedEnd_;
  int64_t budget_;
  bool cutShort_ = false;
  MarkGrid marks_;
  std::unordered_map<uint64_t, int8_t> visited_;
};

}  // namespace

SolveResult SolvePuzzle(const Board& start, int maxMoves, int64_t positionLimit) {
  SolveResult result;
  // Checked first, because Pack would drop the high bits of a larger value.
  if (!Packable(start)) {
    result.outcome = SolveOutcome::Unsupported;
    return result;
  }
  MarkGrid marks;
  Board settled = start;
  SettleBoard(settled, marks);
  if (IsCleared(settled)) {
    result.outcome = SolveOutcome::Solved;
    result.positions = 1;
    return result;
  }

  // First phase: breadth first, layer by layer, while the stored positions
  // stay within half the limit. Every layer completed is a proof that no
  // shorter solution exists.
  const int64_t breadthLimit = std::max<int64_t>(1, positionLimit / 2);
  // Nodes are stored layer by layer, with the root at 0 and each layer contiguous. table refers to
  // this vector, so it is declared after it.
  std::vector<Node> nodes;
  PositionTable table(nodes);
  nodes.push_back({Pack(settled), NoParent, {}, false});
  table.Insert(nodes[0].key, 0);
  size_t layerBegin = 0, layerEnd = 1;
  bool breadthCut = false;
  for (int depth = 1; depth <= maxMoves && !breadthCut; ++depth) {
    for (size_t index = layerBegin; index < layerEnd && !breadthCut; ++index) {
      // Stranded nodes are stored only to stop duplicates; with no balls dropping in, they cannot
      // be cleared.
      if (nodes[index].stranded) continue;
      const Board board = Unpack(nodes[index].key);
      for (PuzzleMove move : AllPuzzleMoves()) {
        if (SlideChangesNothing(board, move)) continue;
        Board next = board;
        ApplyPuzzleMove(next, marks, move);
        if (next == board) continue;
        const ColourCounts counts = CountColours(next);
        // Clearing is tested before the depth and duplicate checks, so last-layer positions and
        // already stored positions can still end the search.
        if (AllColoursBelow(counts, 1)) {
          result.outcome = SolveOutcome::Solved;
          result.moves = PathTo(nodes, static_cast<uint32_t>(index));
          result.moves.push_back(move);
          // This layer was not finished: a solution found from a layer-2 node has 3 moves, with
          // depthSearched 2.
          result.depthSearched = depth - 1;
          result.positions = static_cast<int64_t>(nodes.size());
          return result;
        }
        if (depth == maxMoves) continue;  // the last layer is only looked at
        const PositionKey key = Pack(next);
        // The duplicate check comes first, so positions already stored never trigger the cut.
        if (table.Find(key)) continue;
        if (static_cast<int64_t>(nodes.size()) >= breadthLimit) {
          breadthCut = true;
          break;
        }
        nodes.push_back({key, static_cast<uint32_t>(index), move, HasStrandedColour(counts)});
        table.Insert(key, static_cast<uint32_t>(nodes.size() - 1));
      }
    }
    if (breadthCut) break;
    result.depthSearched = depth;
    layerBegin = layerEnd;
    layerEnd = nodes.size();
    if (layerBegin == layerEnd) break;  // nothing new can be reached
  }
  result.positions = static_cast<int64_t>(nodes.size());
  // Without a cut, every sequence of up to maxMoves moves was tried or nothing new was left, so no
  // solution exists within maxMoves.
  if (!breadthCut || result.depthSearched >= maxMoves) {
    result.outcome = SolveOutcome::NoneWithinBudget;
    return result;
  }

  // Second phase: depth first from every position of the last full layer,
  // those with the fewest balls first.
  std::vector<size_t> frontier;
  // The frontier is the last complete layer, each node depthSearched moves from the start, minus
  // the stranded ones.
  for (size_t index = layerBegin; index < layerEnd; ++index)
    if (!nodes[index].stranded) frontier.push_back(index);
  std::vector<int> balls(nodes.size(), 0);
  for (size_t index : frontier) {
    const ColourCounts counts = CountColours(Unpack(nodes[index].key));
    for (int count : counts) balls[index] += count;
  }
  std::stable_sort(frontier.begin(), frontier.end(), [&](size_t a, size_t b) { return balls[a] < balls[b]; });

  // Gets what the breadth phase left of positionLimit; one DeepSearch serves all frontier nodes,
  // so its visited map and budget are shared.
  DeepSearch search(nodes, table, layerEnd, positionLimit - static_cast<int64_t>(nodes.size()));
  // Example: maxMoves 10 after four complete layers leaves 6 moves for each frontier node.
  const int remaining = maxMoves - result.depthSearched;
  for (size_t index : frontier) {
    std::vector<PuzzleMove> reversed;
    if (search.Solve(Unpack(nodes[index].key), remaining, reversed)) {
      result.outcome = SolveOutcome::Solved;
      result.moves = PathTo(nodes, static_cast<uint32_t>(index));
      // reversed is deepest first, so it is appended back to front after the path to the frontier
      // node.
      result.moves.insert(result.moves.end(), reversed.rbegin(), reversed.rend());
      result.positions += search.Visited();
      return result;
    }
    // A spent budget ends the whole phase, not only this node.
    if (search.CutShort()) break;
  }
  result.positions += search.Visited();
  result.outcome = search.CutShort() ? SolveOutcome::CutShort : SolveOutcome::NoneWithinBudget;
  return result;
}
