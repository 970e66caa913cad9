/*
 * Counts each colour's balls on the board and checks those counts against a limit.
 */
#include "game/board/rules/colour_counts.h"

ColourCounts CountColours(const Board& board) {
  ColourCounts counts{};
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) {
      // After the subtraction, a value below FirstColour becomes a huge unsigned number and fails
      // the test just as a value above LastColour does.
      const Cell value = board.at(x, y);
      // One unsigned test covers both ends of the colour range.
      if (static_cast<unsigned>(value - CellCode::FirstColour) <
          static_cast<unsigned>(CellCode::LastColour - CellCode::FirstColour + 1))
        ++counts[value];
    }
  return counts;
}

bool AllColoursBelow(const ColourCounts& counts, int limit) {
  for (int colour = CellCode::FirstColour; colour <= CellCode::LastColour; ++colour)
    if (counts[colour] >= limit) return false;
  return true;
}
