// The text of a puzzle level file: whole decimal numbers, row by row from the
// top row down, each row from left to right.
#pragma once

#include <string>
#include <string_view>

#include "game/board/board_model.h"

// "gfx\level0<n>.dat", so level 10 reads "gfx\level010.dat".
std::string LevelFileName(int level);

// 1 is an empty cell, the even numbers 0..14 the colours 1..8; any other
// number is stored as it is.
Cell LevelNumberToCell(int number);

struct LevelText {
  Board board;            // cells not given in the text are empty
  bool ok = false;
  std::string error;      // why the text could not be read
  int numbersRead = 0;
};

// Reads up to 81 numbers; a shorter text leaves the other cells empty and
// anything after the 81st number is not read. A word that is not a whole
// decimal number, or one too large for a cell, makes the text unreadable.
LevelText ParseLevelText(std::string_view text);
