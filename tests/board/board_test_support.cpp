/*
 * Builds boards and level text for the board tests: an all-empty board, a board parsed from nine
 * text rows, the text a level file stores for a board, and the path and contents of a shipped
 * level.
 */
#include "tests/board/board_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

Board EmptyBoard() {
  Board board;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) board.at(x, y) = CellCode::Empty;
  return board;
}

Board BoardFromRows(const BoardRows& rows) {
  // Starting from an empty board means '.' cells need no write.
  Board board = EmptyBoard();
  for (int y = 0; y < BoardSize; ++y) {
    EXPECT_EQ(rows[y].size(), static_cast<size_t>(BoardSize)) << "row " << y;
    for (int x = 0; x < BoardSize && x < static_cast<int>(rows[y].size()); ++x) {
      const char c = rows[y][x];
      if (c == '.') continue;
      if (c == '*') {
        board.at(x, y) = CellCode::Clearing;
      } else if (c >= '1' && c <= '8') {
        board.at(x, y) = static_cast<Cell>(c - '0');
      } else {
        ADD_FAILURE() << "unknown cell '" << c << "' in row " << y;
      }
    }
  }
  return board;
}

std::string LevelTextOf(const Board& board) {
  std::string text;
  for (int y = 0; y < BoardSize; ++y) {
    for (int x = 0; x < BoardSize; ++x) {
      const Cell value = board.at(x, y);
      // Empty is written as 1 and colour v as (v − 1) * 2, so colour 1 gives 0 and colour 8 gives
      // 14.
      text += std::to_string(value == CellCode::Empty ? 1 : (value - 1) * 2);
      text += x < BoardSize - 1 ? " " : "\n";
    }
  }
  return text;
}

std::string ShippedLevelPath(int level) {
  return std::string(ROTARIX_SOURCE_DIR) + "/data/levels/level0" + std::to_string(level) + ".dat";
}

std::string ShippedLevelText(int level) {
  std::ifstream file(ShippedLevelPath(level));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}
