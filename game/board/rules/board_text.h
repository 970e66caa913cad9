// A readable dump of a board, for test failure messages and the solver.
#pragma once

#include <string>

#include "game/board/board_model.h"

// Nine lines, top row first, each cell as a short code: "." empty, "*"
// clearing, "#" blocked, the number otherwise.
std::string BoardToText(const Board& board);
