/*
 * Sets up and tears down the fixture, and drives frames of the real main loop by moving the fake
 * kit's pointer.
 */
#include "tests/app/app_test_support.h"

#include <algorithm>

#include "game/app/main_loop.h"
#include "game/app/screen_flow.h"

void AppTest::SetUp() {
  FakeKit::Reset();
  FakeKit::SetInstallDir(GameStubInstallDir());
  // Game records are reset before each test and again after it, so no test sees another's screen
  // or options.
  ResetGameState();
}

void AppTest::TearDown() { ResetGameState(); }

void AppTest::StartOnMainMenu() {
  ASSERT_TRUE(StartUpGame());
  FakeKit::SetMouse(Point::NowhereX, Point::NowhereY, false);
  ASSERT_TRUE(RunOneFrame());
  ASSERT_EQ(Game().screen, ScreenState::MainMenu);
}

bool AppTest::Frame(int x, int y, bool down) {
  FakeKit::SetMouse(x, y, down);
  return RunOneFrame();
}

void AppTest::Enter(ScreenState screen) {
  Game().screen = screen;
  EnterScreen(Game(), FakeKit::Now());
}

void ExpectEverythingReleased() {
  const FakeKit::Log& log = FakeKit::GetLog();
  auto sorted = [](std::vector<std::string> names) {
    // Drops every "grab" entry from both lists. Sorting then compares them as multisets, so a
    // picture loaded twice must also be released twice.
    std::erase(names, "grab");
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(sorted(log.loadedImages), sorted(log.releasedImages));
  EXPECT_EQ(sorted(log.loadedSounds), sorted(log.releasedSounds));
}
