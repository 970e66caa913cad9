// The menus without a mouse: the arrow keys and Tab / Shift+Tab move a focus
// among the buttons, drawn and sounded as the pointer's hover; Enter or Space
// press it as a click would; whichever of keys and pointer was used last
// decides the highlight. The gamepad's B is the mode select's back strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/app/main_loop.h"
#include "tests/app/app_test_support.h"

namespace {

int OverSounds() { return FakeKit::SoundCount("snd/over.ogg"); }
int ClickSounds() { return FakeKit::SoundCount("snd/click.ogg"); }

// One frame after the keys were tapped (pressed and let go before it
// looked), with `held` held and the pointer resting where it was.
bool KeyFrame(std::vector<int> tapped, std::vector<int> held = {}) {
  FakeKit::TapKeys(std::move(tapped), std::move(held));
  return RunOneFrame();
}

bool HighlightShown(const Layout::ButtonPlace& place, const char* picture) {
  const auto drawn = LastFrameDrawsOf(picture);
  return std::any_of(drawn.begin(), drawn.end(), [&](const FakeKit::DrawCall& draw) {
    return draw.kind == FakeKit::DrawKind::Region && draw.sx1 == place.srcX && draw.sy1 == place.srcY &&
           draw.dx == place.x && draw.dy == place.y;
  });
}

TEST_F(AppTest, KeysMoveTheFocusRoundTheMainMenuWithTheHoverSoundAndHighlight) {
  using namespace Layout::MainMenu;
  StartOnMainMenu();
  struct Step {
    std::vector<int> tapped, held;
    int focus;
    int sounds;  // hover sounds so far
  };
  const Step steps[] = {
      {{KeyId::Down}, {}, StartGame, 1},                      // from nothing: the first button
      {{KeyId::Right}, {}, ChangeDifficulty, 2},
      {{KeyId::Tab}, {}, QuitAndViewScores, 3},
      {{KeyId::Tab}, {KeyId::Shift}, ChangeDifficulty, 4},    // Shift+Tab goes back
      {{}, {}, ChangeDifficulty, 4},                          // no key: the focus stays
      {{KeyId::Up}, {}, StartGame, 5},
      {{KeyId::Left}, {}, Quit, 6},                           // round at the top
      {{KeyId::Down}, {}, StartGame, 7},                      // and at the bottom
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "focus " << step.focus);
    ASSERT_TRUE(KeyFrame(step.tapped, step.held));
    EXPECT_EQ(Game().buttons.HoverIndex, step.focus);
    EXPECT_EQ(OverSounds(), step.sounds);
  }
  ASSERT_TRUE(KeyFrame({}));
  EXPECT_TRUE(HighlightShown(StartGameButton, "gfx/menu.jpg"));
  EXPECT_FALSE(HighlightShown(QuitButton, "gfx/menu.jpg"));

  // The pointer moved: it decides again, and a key after it.
  ASSERT_TRUE(Frame(Point::MainQuitX, Point::MainQuitY));
  EXPECT_EQ(Game().buttons.HoverIndex, Quit);
  ASSERT_TRUE(KeyFrame({KeyId::Up}));
  EXPECT_EQ(Game().buttons.HoverIndex, QuitAndViewScores);
  ASSERT_TRUE(KeyFrame({}));
  EXPECT_EQ(Game().buttons.HoverIndex, QuitAndViewScores) << "a pointer at rest does not take the focus back";
  EXPECT_EQ(ClickSounds(), 0);
}

TEST_F(AppTest, EnterOrSpacePressesTheFocusedButtonAsAClick) {
  StartOnMainMenu();
  ASSERT_TRUE(KeyFrame({KeyId::Down}));
  ASSERT_TRUE(KeyFrame({KeyId::Down}));
  // The difficulty, one step per press, however long Enter is held.
  ASSERT_TRUE(KeyFrame({}, {KeyId::Enter}));
  EXPECT_EQ(Game().session.difficulty, Difficulty::Average);
  ASSERT_TRUE(KeyFrame({}, {KeyId::Enter}));
  EXPECT_EQ(Game().session.difficulty, Difficulty::Average);
  ASSERT_TRUE(KeyFrame({KeyId::Space}));
  EXPECT_EQ(Game().session.difficulty, Difficulty::Hard);
  EXPECT_EQ(ClickSounds(), 2);
  EXPECT_EQ(Game().screen, ScreenState::MainMenu);

  // Start, then the puzzle on the mode select, from the keyboard alone.
  ASSERT_TRUE(KeyFrame({KeyId::Up}));
  const int flips = FakeKit::GetLog().flips;
  ASSERT_TRUE(KeyFrame({KeyId::Enter}));
  ASSERT_EQ(Game().screen, ScreenState::ModeSelect);
  EXPECT_EQ(FakeKit::GetLog().flips, flips + 41 + 1) << "the zoom-out of a click";
  ASSERT_TRUE(KeyFrame({}));
  EXPECT_EQ(Game().buttons.HoverIndex, 0) << "a new screen starts without a focus";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(KeyFrame({KeyId::Tab}));
  EXPECT_EQ(Game().buttons.HoverIndex, Layout::ModeSelect::Puzzle);
  ASSERT_TRUE(KeyFrame({KeyId::Enter}));
  EXPECT_EQ(Game().screen, ScreenState::Playing);
  EXPECT_EQ(Game().session.mode, GameMode::Puzzle);
  EXPECT_EQ(Game().session.difficulty, Difficulty::Hard);
}

TEST_F(AppTest, WithNothingFocusedEnterPressesNothing) {
  StartOnMainMenu();
  ASSERT_TRUE(KeyFrame({KeyId::Enter}));
  EXPECT_EQ(Game().screen, ScreenState::MainMenu);
  EXPECT_EQ(ClickSounds(), 0);
}

TEST_F(AppTest, KeysMoveTheFocusRoundTheModeSelectWithTheHoverSound) {
  using namespace Layout::ModeSelect;
  StartOnMainMenu();
  Enter(ScreenState::ModeSelect);
  const int before = OverSounds();
  struct Step {
    int key;
    int focus;
    int sounds;  // hover sounds since the screen was entered
  };
  const Step steps[] = {
      {KeyId::Down, TimeAttack, 1}, {KeyId::Down, TopScore, 2}, {KeyId::Down, Puzzle, 3},
      {KeyId::Down, Back, 4},       {KeyId::Down, TimeAttack, 5},  // round at the bottom
      {KeyId::Up, Back, 6},                                         // and at the top
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "focus " << step.focus);
    ASSERT_TRUE(KeyFrame({step.key}));
    EXPECT_EQ(Game().buttons.HoverIndex, step.focus);
    EXPECT_EQ(OverSounds() - before, step.sounds);
  }
  EXPECT_EQ(Game().screen, ScreenState::ModeSelect);
  EXPECT_EQ(ClickSounds(), 0);
}

TEST_F(AppTest, TheGamepadsBGoesBackFromTheModeSelect) {
  StartOnMainMenu();
  Enter(ScreenState::ModeSelect);
  ASSERT_TRUE(KeyFrame({KeyId::Down}));
  ASSERT_TRUE(KeyFrame({KeyId::PadBack}));
  EXPECT_EQ(Game().screen, ScreenState::MainMenu);
  EXPECT_EQ(ClickSounds(), 1);
  EXPECT_EQ(Game().session.mode, GameMode::None);
  // On the main menu, which has no back button, B does nothing.
  ASSERT_TRUE(KeyFrame({KeyId::PadBack}));
  EXPECT_EQ(Game().screen, ScreenState::MainMenu);
  EXPECT_EQ(ClickSounds(), 1);
}

}  // namespace
