// A search position packed small: which of the 81 cells hold something (one
// bit each), then four bits for each of those cells, in the board's memory
// order. A level of 16 to 19 balls packs into 20 bytes, where four bits for
// every cell took 48. No move adds a ball, so the start board's count of
// filled cells tells the size every position of its search needs.
#pragma once

#include <array>
#include <compare>
#include <cstdint>

#include "game/board/board_model.h"

inline constexpr int CellTotal = BoardSize * BoardSize;
// The cell values start at bit 84, so that no four-bit value straddles two
// words.
inline constexpr int FirstValueBit = 84;
// A filled cell holds -1 (clearing) or 0..13 (a colour, or a cell that is
// no ball): stored as value + 2, so the values 1..15.
inline constexpr int SmallestKeyValue = CellCode::Clearing;
inline constexpr int LargestKeyValue = 13;

// How many 32-bit words a board with `filledCells` non-empty cells needs.
constexpr int KeyWordsFor(int filledCells) { return (FirstValueBit + 4 * filledCells + 31) / 32; }

template <int Words>
struct CompactKey {
  static constexpr int MostFilledCells = (Words * 32 - FirstValueBit) / 4;
  std::array<uint32_t, Words> words{};
  auto operator<=>(const CompactKey&) const = default;
};

// The board must hold at most MostFilledCells non-empty cells, each within
// SmallestKeyValue..LargestKeyValue.
template <int Words>
CompactKey<Words> PackCompact(const Board& board) {
  CompactKey<Words> key;
  const Cell* cells = &board.cells[0][0];
  unsigned valueBit = FirstValueBit;
  for (unsigned cell = 0; cell < CellTotal; ++cell) {
    const Cell value = cells[cell];
    if (value == CellCode::Empty) continue;
    key.words[cell / 32] |= 1u << (cell % 32);
    key.words[valueBit / 32] |= static_cast<uint32_t>(value - SmallestKeyValue + 1) << (valueBit % 32);
    valueBit += 4;
  }
  return key;
}

template <int Words>
Board UnpackCompact(const CompactKey<Words>& key) {
  Board board;
  Cell* cells = &board.cells[0][0];
  unsigned valueBit = FirstValueBit;
  for (unsigned cell = 0; cell < CellTotal; ++cell) {
    if ((key.words[cell / 32] >> (cell % 32) & 1u) == 0) {
      cells[cell] = CellCode::Empty;
      continue;
    }
    const uint32_t stored = key.words[valueBit / 32] >> (valueBit % 32) & 15u;
    cells[cell] = static_cast<Cell>(static_cast<int>(stored) + SmallestKeyValue - 1);
    valueBit += 4;
  }
  return board;
}

template <int Words>
uint64_t HashCompactKey(const CompactKey<Words>& key) {
  uint64_t hash = 0x9E3779B97F4A7C15ull;
  for (uint32_t word : key.words) {
    hash ^= word + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    hash *= 0xBF58476D1CE4E5B9ull;
  }
  return hash ^ (hash >> 31);
}
