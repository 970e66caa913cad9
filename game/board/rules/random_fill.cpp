/*
 * Draws each cell's colour, and redraws an inner cell while it matches its left or upper
 * neighbour.
 */
#include "game/board/rules/random_fill.h"

namespace {

Cell DrawColour(RandomGenerator& random) {
  Cell colour = static_cast<Cell>(random.Next() % 7 + 1);
  // Both draws happen on every call, so each attempt always takes two numbers from the generator.
  if (random.Next() % 50 < 3) colour = CellCode::Black;
  return colour;
}

}  // namespace

void FillBoardRandom(Board& board, RandomGenerator& random) {
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < BoardSize; ++y) {
      Cell colour = DrawColour(random);
      if (x > 0 && y > 0) {
        while (colour == board.at(x - 1, y) || colour == board.at(x, y - 1))
          colour = DrawColour(random);
      }
      board.at(x, y) = colour;
    }
  }
}
