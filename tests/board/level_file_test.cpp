// Reading the text of a puzzle level file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/board/rules/board_text.h"
#include "game/board/rules/level_file.h"
#include "tests/board/board_test_support.h"

namespace {

// Joins the copies with a space and ends every ninth with a newline, so 81 copies look like nine
// rows; Repeat("14", 81) is 81 x 3 = 243 bytes.
std::string Repeat(const std::string& word, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += word + (i % 9 == 8 ? "\n" : " ");
  return text;
}

// The number follows a fixed "0" in plain decimal, so 10 gives "level010", not "level10".
TEST(LevelFileName, UsesTheLevelNumberAfterAZero) {
  EXPECT_EQ(LevelFileName(1), "gfx\\level01.dat");
  EXPECT_EQ(LevelFileName(9), "gfx\\level09.dat");
  EXPECT_EQ(LevelFileName(10), "gfx\\level010.dat");
}

// 1 is empty, 0 is colour 1 and an even number 2k up to 14 is colour k + 1; every other number,
// odd or out of that range, passes through unchanged.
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
  // The first word becomes "14", colour 8 by the table above, and the last "3", kept as 3.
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
  // Spaces, newlines and tabs all separate numbers, and numbers fill the top row by x first: the
  // third, 4, lands at (2, 0) as colour 3, while row 1 starts empty.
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
  // Number i goes to column i % 9 and row i / 9, so ten 6s fill row 0 and the first cell of row 1.
  for (int i = 0; i < 10; ++i) expected.at(i % 9, i / 9) = 4;
  EXPECT_EQ(level.board, expected) << BoardToText(level.board);
}

TEST(ParseLevelText, IgnoresEverythingAfterThe81stNumber) {
  // Reading stops at the 81st number, so the words after it, even one that is no number, are never
  // checked.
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

// The bad word is named by its position counted from 1; a word over 40 characters is cut to 40 and
// followed by "...", while exactly 40 shows whole. In the third case NUL is part of the word, not
// a separator, and the six bytes from \x01 through NUL each show as "?".
TEST(ParseLevelText, QuotesAtMostFortyPrintableCharactersOfABadWord) {
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      // A file of one huge word: the message stays one short line.
      {std::string(100000, 'x'), "word 1, \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\", is not a cell number"},
      {std::string(40, 'y'), "word 1, \"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\", is not a cell number"},
      // Control bytes, bytes above 127 and NUL never reach the message raw.
      {std::string("2 4 a\x01\x7f\xff\xc3\xa9") + '\0' + "z 6", "word 3, \"a??????z\", is not a cell number"},
  };
  for (const Case& c : cases) {
    const LevelText level = ParseLevelText(c.text);
    EXPECT_FALSE(level.ok);
    EXPECT_EQ(level.error, c.error);
  }
}

class LevelFiles : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the pattern must be a writable array; each test gets
    // its own directory, removed with all its contents in TearDown.
    char pattern[] = "/tmp/rotarix-levels-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  // Every call writes the same level.dat, replacing the previous case's text; binary mode keeps
  // the bytes as given.
  std::string Write(const std::string& text) const {
    const std::string path = directory + "/level.dat";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::string directory;
};

TEST_F(LevelFiles, OnlyTheFirst4096BytesAreRead) {
  const std::string level = Repeat("14", 81);  // 243 bytes
  ASSERT_EQ(level.size(), 243u);
  struct Case {
    const char* name;
    std::string text;
    bool ok;
  };
  // ReadLevelFile looks at the first 4096 bytes only. In the third case 3854 newlines plus 242
  // bytes end the 81st "14" at byte 4096; in the fourth, 3855 newlines put its "1" on the last
  // byte kept and its "4" just past it, and the read must fail rather than take "1" as an empty
  // cell.
  const Case cases[] = {
      {"numbers first, a megabyte of anything after", level + std::string(1 << 20, '#'), true},
      {"numbers after 4096 bytes of spacing", std::string(4096, ' ') + level, false},
      // The 81st number ends at byte 4096 exactly.
      {"last number at the very end", std::string(4096 - 243 + 1, '\n') + level.substr(0, 242) + " " + "more", true},
      // The 81st number, "14", is cut by the limit: "1" alone would be a
      // different cell.
      {"last number across the limit", std::string(4096 - 243 + 2, '\n') + level, false},
      {"a megabyte of one word", std::string(1 << 20, '7'), false},
  };
  for (const Case& c : cases) {
    const LevelText read = ReadLevelFile(Write(c.text));
    EXPECT_EQ(read.ok, c.ok) << c.name << ": " << read.error;
    if (c.ok) {
      EXPECT_EQ(read.numbersRead, 81) << c.name;
      EXPECT_EQ(read.board.at(8, 8), CellCode::Black) << c.name;
    } else {
      // A failed read keeps its message short even for a megabyte word and returns an empty board.
      EXPECT_LT(read.error.size(), 100u) << c.name;
      EXPECT_EQ(read.board, EmptyBoard()) << c.name;
    }
  }
}

// A missing file, a directory, links to a device and to /proc/self/mem, and a FIFO all fail with
// one message and an empty board.
TEST_F(LevelFiles, AnythingButARegularFileIsUnreadable) {
  std::filesystem::create_directory(directory + "/folder.dat");
  std::filesystem::create_symlink("/dev/zero", directory + "/device.dat");
  std::filesystem::create_symlink("/proc/self/mem", directory + "/unreadable.dat");
  ASSERT_EQ(mkfifo((directory + "/pipe.dat").c_str(), 0600), 0);
  for (const char* name : {"missing.dat", "folder.dat", "device.dat", "unreadable.dat", "pipe.dat"}) {
    const LevelText read = ReadLevelFile(directory + "/" + name);
    EXPECT_FALSE(read.ok) << name;
    EXPECT_EQ(read.error, "the file is missing or cannot be read") << name;
    EXPECT_EQ(read.board, EmptyBoard()) << name;
  }
}

}  // namespace
