// The exhaustive search's compact store: positions packed into small keys
// and back, and layers built in sorted chunks without duplicates or the
// positions of earlier layers.
#include <gtest/gtest.h>

#include <vector>

#include "tests/board/board_test_support.h"
#include "tools/solver/compact_key.h"
#include "tools/solver/position_layers.h"

namespace {

TEST(CompactKey, BoardsComeBackAsTheyWentIn) {
  // Sixteen balls, a line clearing, balls left over gaps by a slide: the
  // moments the search stores.
  const Board level = BoardFromRows({".........", ".........", ".........", ".........", "...8.....", "..1*2....",
                                     "..2*3.4..", "...*.84..", "6.1.3246."});
  EXPECT_EQ(UnpackCompact(PackCompact<5>(level)), level);

  // Nineteen filled cells: as many as five words hold.
  Board nineteen = EmptyBoard();
  for (int cell = 0; cell < 19; ++cell) nineteen.at(cell % BoardSize, 8 - cell / BoardSize) = static_cast<Cell>(1 + cell % 8);
  ASSERT_EQ(CompactKey<5>::MostFilledCells, 19);
  EXPECT_EQ(UnpackCompact(PackCompact<5>(nineteen)), nineteen);

  // Every cell filled, with every value a key holds (cells that are no ball too).
  Board full;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) full.at(x, y) = static_cast<Cell>(SmallestKeyValue + (x * BoardSize + y) % 15);
  constexpr int FullWords = KeyWordsFor(CellTotal);
  ASSERT_EQ(FullWords, 13);
  EXPECT_EQ(UnpackCompact(PackCompact<FullWords>(full)), full);
  EXPECT_EQ(UnpackCompact(PackCompact<4>(EmptyBoard())), EmptyBoard());
}

TEST(CompactKey, HoldsTheCellsAsABitPerCellThenFourBitsPerFilledCell) {
  // Column 0, row 8 is cell 8; column 1, row 0 is cell 9.
  Board board = EmptyBoard();
  board.at(0, 8) = 3;
  board.at(1, 0) = CellCode::Clearing;
  board.at(8, 8) = 13;  // cell 80
  const CompactKey<4> key = PackCompact<4>(board);
  EXPECT_EQ(key.words[0], 0x300u);
  EXPECT_EQ(key.words[1], 0u);
  // Cell 80's bit, then the values from bit 84: 3 + 2, -1 + 2, 13 + 2.
  EXPECT_EQ(key.words[2], 0xF150'0000u | 1u << 16);
  EXPECT_EQ(key.words[3], 0u);
}

TEST(CompactKey, TellsApartBoardsThatDifferInOneCell) {
  const Board base = BoardFromRows({".........", ".........", ".........", ".........", ".........", ".........",
                                    "..2......", "..1*.....", "..112...."});
  const std::vector<BoardRows> others = {
      {".........", ".........", ".........", ".........", ".........", ".........", "..2......", "..1......", "..112...."},
      {".........", ".........", ".........", ".........", ".........", ".........", "..2......", "..12.....", "..112...."},
      {".........", ".........", ".........", ".........", ".........", "..2......", ".........", "..1*.....", "..112...."},
      {".........", ".........", ".........", ".........", ".........", ".........", "..2......", "..1*.....", "..113...."},
  };
  for (const BoardRows& rows : others) EXPECT_NE(PackCompact<4>(BoardFromRows(rows)), PackCompact<4>(base)) << rows[7];
}

std::vector<int> Values(const KeyArray<int>& keys) { return {keys.begin(), keys.end()}; }

KeyArray<int> ArrayOf(const std::vector<int>& values) {
  KeyArray<int> keys;
  for (int value : values) keys.PushBack(value);
  return keys;
}

TEST(EraseKnown, KeepsOnlyTheKeysTheKnownLayerLacks) {
  KeyArray<int> even;
  for (int value = 0; value < 2000; value += 2) even.PushBack(value);
  KeyArray<int> keys = ArrayOf({-5, 0, 1, 2, 3, 998, 999, 1000, 1001, 1998, 1999, 2000});
  EraseKnown(keys, even);
  EXPECT_EQ(Values(keys), (std::vector<int>{-5, 1, 3, 999, 1001, 1999, 2000}));

  KeyArray<int> none;
  KeyArray<int> all = ArrayOf({4, 7});
  EraseKnown(all, none);
  EXPECT_EQ(Values(all), (std::vector<int>{4, 7}));
}

TEST(LayerBuilder, MergesChunksIntoOneSortedLayerOfNewKeys) {
  std::vector<KeyArray<int>> earlier;
  earlier.push_back(ArrayOf({10}));
  earlier.push_back(ArrayOf({3, 20, 31}));
  // Chunks of three: duplicates within a chunk, across chunks, and keys of
  // the earlier layers, in no order.
  LayerBuilder<int> builder(earlier, 3);
  for (int key : {40, 3, 40, 7, 10, 5, 7, 50, 1, 20, 6, 2, 31, 50, 8}) builder.Add(key);
  EXPECT_EQ(Values(builder.Finish()), (std::vector<int>{1, 2, 5, 6, 7, 8, 40, 50}));
}

}  // namespace
