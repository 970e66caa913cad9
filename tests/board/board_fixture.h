// A fixture for the game's board functions on the fake kit: fresh records, a
// temporary installation folder with the sound effects and the sprite sheet,
// and puzzle level files written by the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/app/game_state.h"
#include "tests/fake_kit/fake_kit.h"

class BoardFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes "gfx/level0<n>.dat" of the installation folder.
  void WriteLevel(int level, const std::string& text);
  void RemoveLevel(int level);
  // Loads the sprite sheet into its slot, as entering the playing screen does.
  void LoadBallSheet();

  GameState& game() { return Game(); }
  std::string installDir;
};

// Runs the board's frames the way the playing screen orders them (fall tick,
// clearing tick, spin step, start of a fall, end of a slide, evaluation when
// idle) at speed 5 with 14 ms frames, without drawing, until the board is idle
// and nothing is left to fall or to find, or the frame limit is reached.
// Returns the number of frames run.
int RunBoardFrames(int frameLimit = 5000);
