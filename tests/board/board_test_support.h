// Helpers for the board tests: boards written as nine text rows.
#pragma once

#include <array>
#include <string>

#include "game/board/board_model.h"

// Nine rows of nine characters, top row first: '.' empty, '*' clearing,
// '1'..'8' a colour. Anything else fails the calling test.
using BoardRows = std::array<std::string, BoardSize>;
Board BoardFromRows(const BoardRows& rows);

// A board of empty cells.
Board EmptyBoard();

// The level file text that stores the board (colours as even numbers).
std::string LevelTextOf(const Board& board);

// Where the shipped puzzle level n lies in the source tree, and its text.
std::string ShippedLevelPath(int level);
std::string ShippedLevelText(int level);
