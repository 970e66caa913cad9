// How many balls of each colour the board holds.
#pragma once

#include <array>

#include "game/board/board_model.h"

// Index c holds the count of colour c (1..8); index 0 is unused.
using ColourCounts = std::array<int, CellCode::LastColour + 1>;

ColourCounts CountColours(const Board& board);
// True when every colour has fewer than `limit` balls.
bool AllColoursBelow(const ColourCounts& counts, int limit);
