// Shared fixture of the application tests: the fake kit over a stub
// installation (headers only, enough for the fake to size pictures and accept
// sounds) and the game's records back at their program-start values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game_state.h"
#include "tests/fake_kit/fake_kit.h"

// A directory holding every picture and sound the game loads, made once.
const std::string& StubInstallDir();

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Start-up and the first frame, which runs the opening logo; the main menu
  // is on the screen afterwards and the pointer rests outside every button.
  void StartOnMainMenu();
  // One frame of the main loop with the pointer at (x, y); the result of
  // RunOneFrame (false once the loop is left).
  bool Frame(int x, int y, bool down = false);
  // Switches to a screen the way a change of screen does, without the effect.
  void Enter(ScreenState screen);
};

using FakeKit::LastFrameDrawsOf;

// Every picture and sound loaded so far has been released again (grabbed
// screen pictures, which are not loaded from files, aside).
void ExpectEverythingReleased();

// Points inside each button, for the tests that press them.
namespace Point {
inline constexpr int MainStartX = 300, MainStartY = 320;       // main menu entry 1
inline constexpr int MainDifficultyX = 300, MainDifficultyY = 350;  // entry 2, any difficulty
inline constexpr int MainScoresX = 300, MainScoresY = 380;     // entry 3
inline constexpr int MainQuitX = 300, MainQuitY = 420;         // entry 4
inline constexpr int ModeBackX = 300, ModeBackY = 450;         // mode select entry 4
inline constexpr int NowhereX = 5, NowhereY = 5;
}  // namespace Point
