// The board and the game's records: plain data shared by the whole game.
#pragma once

#include <cstdint>

inline constexpr int BoardSize = 9;

// A cell value: 1..7 ordinary colours, 8 black, or one of the special codes.
using Cell = int16_t;

namespace CellCode {
inline constexpr Cell Empty = -2;
inline constexpr Cell Clearing = -1;
inline constexpr Cell Blocked = -3;  // only inside one gravity step
inline constexpr Cell Black = 8;
inline constexpr Cell FirstColour = 1;
inline constexpr Cell LastColour = 8;
}  // namespace CellCode

// 9 x 9 cells indexed [column][row]; row 0 is the top row.
struct Board {
  Cell cells[BoardSize][BoardSize] = {};
  Cell& at(int column, int row) { return cells[column][row]; }
  Cell at(int column, int row) const { return cells[column][row]; }
  bool operator==(const Board&) const = default;
};

// Scratch grid of the match scan (0 unmarked, -1 in a line) and of the turn.
struct MarkGrid {
  int16_t cells[BoardSize][BoardSize] = {};
  int16_t& at(int column, int row) { return cells[column][row]; }
  int16_t at(int column, int row) const { return cells[column][row]; }
};

enum class GameMode : int16_t { None = 0, TimeAttack = 1, TopScore = 2, Puzzle = 3 };

// Decides how many balls drop in (50 x difficulty) and the score table.
enum class Difficulty : int16_t { Easy = 1, Average = 2, Hard = 3 };
inline int DifficultyNumber(Difficulty d) { return static_cast<int>(d); }

enum class SpinKind : int16_t { None = 0, Clockwise = 1, CounterClockwise = 2 };

// The one game record of the run.
struct GameSession {
  GameMode mode = GameMode::None;
  Difficulty difficulty = Difficulty::Easy;
  int16_t speed = 3;      // 1..5
  int16_t level = 1;      // puzzle level 1..10, 11 after the tenth
  int16_t timeLeft = 0;   // seconds
  int16_t score = 0;      // shown x 10
  int16_t ballsLeft = 0;
  int16_t movesLeft = 0;
  bool gameOver = false;
  bool boardReady = false;
  // The current puzzle level could not be read: its empty board is not a
  // cleared level. Set by the level reader, cleared by every new game.
  bool levelUnreadable = false;
};

// The one animation record of the run.
struct BoardAnimation {
  int16_t dropOffset = 0;
  bool clearing = false;
  int16_t animStep = 0;
  uint32_t animTimer = 0;
  int16_t slideLeftRow = -1;
  int16_t slideRightRow = -1;
  SpinKind spin = SpinKind::None;
  float spinAngle = 0.0f;
  float boardZoom = 1.0f;
  int16_t scoreFloor = 0;
  int16_t timeFloor = 0;
};

// The game's random generator: state = state * 214013 + 2531011 (mod 2^32),
// each draw (state >> 16) & 32767.
struct RandomGenerator {
  uint32_t state = 0;
  void Seed(uint32_t seed) { state = seed; }
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 32767u);
  }
};
