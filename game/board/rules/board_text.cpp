/*
 * Renders a board as nine text lines, each cell right-aligned in three columns.
 */
#include "game/board/rules/board_text.h"

#include <string>

namespace {

std::string CellText(Cell value) {
  switch (value) {
    case CellCode::Empty: return ".";
    case CellCode::Clearing: return "*";
    case CellCode::Blocked: return "#";
    default: return std::to_string(value);
  }
}

}  // namespace

std::string BoardToText(const Board& board) {
  std::string text;
  for (int row = 0; row < BoardSize; ++row) {
    for (int column = 0; column < BoardSize; ++column) {
      std::string cell = CellText(board.at(column, row));
      // "7" gets two spaces in front. A code of three or more characters, such as "-12", gets one,
      // so neighbouring cells stay apart.
      text += std::string(cell.size() < 3 ? 3 - cell.size() : 1, ' ') + cell;
    }
    text += '\n';
  }
  return text;
}
