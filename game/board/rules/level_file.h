// The text of a puzzle level file: whole decimal numbers, row by row from the
// top row down, each row from left to right.
#pragma once

#include <cstddef>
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
// decimal number, or one too large for a cell, makes the text unreadable;
// the error quotes at most its first 40 characters, printable ones only.
LevelText ParseLevelText(std::string_view text);

// A level file holds 81 numbers and their spacing: only its first
// LargestLevelText bytes are read, so a huge file cannot fill the memory.
inline constexpr std::size_t LargestLevelText = 4096;

// Reads and parses the level file at path. Anything but a regular file that
// can be read whole (a missing file, a directory, a device, a read error) is
// unreadable like a missing one; so is a file whose 81 numbers do not all
// lie within its first LargestLevelText bytes.
LevelText ReadLevelFile(const std::string& path);
