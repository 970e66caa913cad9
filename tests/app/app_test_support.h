// Shared fixture of the application tests: the fake kit over the game's stub
// installation and the game's records back at their program-start values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/layout/screen_layout.h"
#include "tests/fake_kit/fake_kit.h"
#include "tests/fake_kit/game_stub_install.h"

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

// The middle of a button's hot rectangle.
constexpr int CentreX(const Layout::ButtonPlace& button) { return button.x + button.width / 2; }
constexpr int CentreY(const Layout::ButtonPlace& button) { return button.y + button.height / 2; }

// Points inside each button, for the tests that press them.
namespace Point {
using namespace Layout::MainMenu;
inline constexpr int MainStartX = CentreX(StartGameButton), MainStartY = CentreY(StartGameButton);
// The average difficulty's rectangle lies inside the others: entry 2 at any difficulty.
inline constexpr int MainDifficultyX = CentreX(AverageButton), MainDifficultyY = CentreY(AverageButton);
inline constexpr int MainScoresX = CentreX(QuitAndViewScoresButton), MainScoresY = CentreY(QuitAndViewScoresButton);
inline constexpr int MainQuitX = CentreX(QuitButton), MainQuitY = CentreY(QuitButton);
inline constexpr int ModeTimeAttackX = CentreX(Layout::ModeSelect::ModeButtons[0]);
inline constexpr int ModeTimeAttackY = CentreY(Layout::ModeSelect::ModeButtons[0]);
inline constexpr int ModeTopScoreX = CentreX(Layout::ModeSelect::ModeButtons[1]);
inline constexpr int ModeTopScoreY = CentreY(Layout::ModeSelect::ModeButtons[1]);
inline constexpr int ModeBackX = CentreX(Layout::ModeSelect::BackButton);
inline constexpr int ModeBackY = CentreY(Layout::ModeSelect::BackButton);
inline constexpr int NowhereX = 5, NowhereY = 5;
}  // namespace Point
