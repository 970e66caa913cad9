// Reading the text of a puzzle level file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/rules/board_text.h"
#include "game/board/rules/level_file.h"
#include "tests/board/board_test_support.h"

namespace {

std::string Repeat(const std::string& word, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += word + (i % 9 == 8 ? "\n" : " ");
  return text;
}

TEST(LevelFileName, UsesTheLevelNumberAfterAZero) {
  EXPECT_EQ(LevelFileName(1), "gfx\\level01.dat");
  EXPECT_EQ(LevelFileName(9), "gfx\\level09.dat");
  EXPECT_EQ(LevelFileName(10), "gfx\\level010.dat");
}

TEST(LevelNumberToCell, TranslatesEvenNumbersToColoursAndOneToEmpty) {
  struct Case {
    int number;
    Cell cell;
  };
  const std::vector<Case> cases = {
      {1, CellCode::Empty}, {0, 1}, {2, 2}, {4, 3}, {6, 4}, {8, 5}, {10, 6}, {12, 7}, {14, 8},
      // Any other number is stored as it is: 3 is the same colour as 4.
      {3, 3}, {5, 5}, {7, 7}, {9, 9}, {16, 16}, {-4, -4},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelNumberToCell(c.number), c.cell) << "number " << c.number;
}

TEST(ParseLevelText, ReadsRowByRowFromTheTopLeft) {
  std::string text = Repeat("1", 81);
  text.replace(text.find('1'), 1, "14");  // first number: top-left cell
  text.replace(text.rfind('1'), 1, "3");  // last number: bottom-right cell
  const LevelText level = ParseLevelText(text);
  ASSERT_TRUE(level.ok) << level.error;
  Board expected = EmptyBoard();
  expected.at(0, 0) = CellCode::Black;
  expected.at(8, 8) = 3;
  EXPECT_EQ(level.board, expected) << BoardToText(level.board);
}

TEST(ParseLevelText, SecondNumberIsTheSecondColumnOfTheTopRow) {
  const LevelText level = ParseLevelText("1 2\n\t4");
  ASSERT_TRUE(level.ok);
  EXPECT_EQ(level.board.at(1, 0), 2);
  EXPECT_EQ(level.board.at(2, 0), 3);
  EXPECT_EQ(level.board.at(0, 1), CellCode::Empty);
}

TEST(ParseLevelText, AllOnesGiveAnEmptyBoard) {
  const LevelText level = ParseLevelText(Repeat("1", 81));
  ASSERT_TRUE(level.ok);
  EXPECT_EQ(level.board, EmptyBoard());
  EXPECT_EQ(level.numbersRead, 81);
}

TEST(ParseLevelText, AShortTextLeavesTheRestEmpty) {
  const LevelText level = ParseLevelText(Repeat("6", 10) + "\n\n");
  ASSERT_TRUE(level.ok);
  EXPECT_EQ(level.numbersRead, 10);
  Board expected = EmptyBoard();
  for (int i = 0; i < 10; ++i) expected.at(i % 9, i / 9) = 4;
  EXPECT_EQ(level.board, expected) << BoardToText(level.board);
}

TEST(ParseLevelText, IgnoresEverythingAfterThe81stNumber) {
  const LevelText level = ParseLevelText(Repeat("8", 81) + "2 2 not-read");
  ASSERT_TRUE(level.ok) << level.error;
  EXPECT_EQ(level.numbersRead, 81);
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) EXPECT_EQ(level.board.at(x, y), 5);
}

TEST(ParseLevelText, RefusesWordsThatAreNotWholeNumbers) {
  for (const std::string bad : {"1 1 x 1", "1 12abc", "2.5", "-", "99999999999", "1,2"}) {
    const LevelText level = ParseLevelText(bad);
    EXPECT_FALSE(level.ok) << bad;
    EXPECT_FALSE(level.error.empty()) << bad;
  }
}

}  // namespace
