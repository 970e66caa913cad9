// The playing screen without a mouse: Up / Down choose a row shown by its two
// arrows, Left / Right press that row's arrow, Page Up / Page Down, Q / E and
// the gamepad's shoulders press the spin buttons, Start the tutorial button;
// Tab / Shift+Tab go round the side panel's buttons and bars, where Left /
// Right move a bar by one step. The presses are the mouse's: the same moves,
// sounds and refusals, and the help lines follow the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/layout/screen_layout.h"
#include "game/screens/playing_keys.h"
#include "game/ui/help_texts.h"
#include "tests/screens/playing_fixture.h"

namespace {

namespace Button = Layout::Playing;

class PlayingKeys : public PlayingTest {
 protected:
  void SetUp() override {
    PlayingTest::SetUp();
    EnterCalmTopScoreWithFiftyPoints();
  }
  // One frame after the keys were tapped, with `held` held; the pointer rests
  // away from every button.
  static bool KeyFrame(std::vector<int> tapped, std::vector<int> held = {}) {
    FakeKit::TapKeys(std::move(tapped), std::move(held));
    return RunOneFrame();
  }
  static int BallSheetDrawsAt(int sx, int sy, int dx, int dy) {
    const auto drawn = playing_test::DrawsOfImage(Shown(), "gfx/play2.tga");
    return static_cast<int>(std::count_if(drawn.begin(), drawn.end(), [&](const FakeKit::DrawCall& draw) {
      return draw.kind == FakeKit::DrawKind::Region && draw.sx1 == sx && draw.sy1 == sy && draw.dx == dx &&
             draw.dy == dy;
    }));
  }
  static std::string HelpRow(int row) { return playing_test::PanelTextAt(Shown(), HelpRowY(row)); }
};

TEST_F(PlayingKeys, UpAndDownChooseARowShownByBothArrowsAndLeftAndRightSlideIt) {
  ASSERT_TRUE(KeyFrame({KeyId::Down}));  // the first choice shows the middle row
  EXPECT_EQ(Game().buttons.HoverIndex, Button::FirstLeftArrow + 4);
  EXPECT_EQ(FakeKit::SoundCount("over.ogg"), 1);
  ASSERT_TRUE(KeyFrame({KeyId::Down}));
  ASSERT_TRUE(KeyFrame({}));
  // Row 5's two arrow highlights (left at (190, 257), right at (560, 257)).
  EXPECT_EQ(BallSheetDrawsAt(320, 178, 190, 257), 1);
  EXPECT_EQ(BallSheetDrawsAt(350, 178, 560, 257), 1);
  EXPECT_EQ(BallSheetDrawsAt(320, 144, 190, 223), 0);

  ASSERT_TRUE(KeyFrame({KeyId::Right}));
  EXPECT_EQ(Game().anim.slideRightRow, 5);
  EXPECT_EQ(FakeKit::SoundCount("Move.wav"), 1);
  Game().anim = BoardAnimation{};
  ASSERT_TRUE(KeyFrame({KeyId::Left}));
  EXPECT_EQ(Game().anim.slideLeftRow, 5);
  EXPECT_EQ(FakeKit::SoundCount("Move.wav"), 2);

  // Refused as a click would be while the board moves: silent.
  ASSERT_TRUE(KeyFrame({KeyId::Left}));
  EXPECT_EQ(FakeKit::SoundCount("Move.wav"), 2);

  // Up stops at the top row.
  Game().anim = BoardAnimation{};
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(KeyFrame({KeyId::Up}));
  EXPECT_EQ(Game().buttons.HoverIndex, Button::FirstLeftArrow + 0);
  ASSERT_TRUE(KeyFrame({KeyId::Right}));
  EXPECT_EQ(Game().anim.slideRightRow, 0);
}

TEST_F(PlayingKeys, SpinKeysPressTheSpinButtonsWithTheirCostAndRefusal) {
  struct Case {
    int key;
    SpinKind kind;
  };
  const Case cases[] = {{KeyId::PageUp, SpinKind::CounterClockwise},   {KeyId::Q, SpinKind::CounterClockwise},
                        {KeyId::PadLeftShoulder, SpinKind::CounterClockwise},
                        {KeyId::PageDown, SpinKind::Clockwise},       {KeyId::E, SpinKind::Clockwise},
                        {KeyId::PadRightShoulder, SpinKind::Clockwise}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    for (int score : {50, 9}) {
      Game().anim = BoardAnimation{};
      Game().board = playing_test::CalmBoard();
      Game().session.score = static_cast<int16_t>(score);
      const int sounds = FakeKit::SoundCount("spin.ogg");
      ASSERT_TRUE(KeyFrame({c.key}));
      const bool affordable = score == 50;
      EXPECT_EQ(Game().anim.spin, affordable ? c.kind : SpinKind::None);
      EXPECT_EQ(FakeKit::SoundCount("spin.ogg"), sounds + (affordable ? 1 : 0));
    }
  }
}

TEST_F(PlayingKeys, TabGoesRoundThePanelAndLeftAndRightStepAFocusedBar) {
  Game().options.sfxVolume = 50;
  Game().options.musicVolume = 95;
  Game().session.speed = 2;
  ASSERT_TRUE(KeyFrame({KeyId::Tab}));
  EXPECT_EQ(Game().buttons.HoverIndex, Button::Tutorial);
  ASSERT_TRUE(KeyFrame({}));  // the help lines are drawn before the keys are read
  EXPECT_EQ(HelpRow(1), "Click this button to view a quick tutorial.");
  ASSERT_TRUE(KeyFrame({KeyId::Tab}));
  ASSERT_TRUE(KeyFrame({KeyId::Tab}));
  EXPECT_EQ(Game().buttons.HoverIndex, Button::QuitToMenu);
  ASSERT_TRUE(KeyFrame({KeyId::Tab}));  // the effects bar
  EXPECT_EQ(Game().buttons.HoverIndex, 0);
  ASSERT_TRUE(KeyFrame({}));
  EXPECT_EQ(HelpRow(1), "Click on the Sound Effects or Music volume bar to");
  // Four white edges, two pixels thick, round the effects bar (x 25 to 125,
  // y 150 to 167), three pixels out: top, bottom, left, right.
  std::vector<std::vector<float>> edges;
  for (const FakeKit::DrawCall& draw : Shown())
    if (draw.kind == FakeKit::DrawKind::FillRect && draw.sx1 >= 0 && draw.sx2 <= 150 && draw.sy1 >= 140 &&
        draw.sy2 <= 180)
      edges.push_back({draw.sx1, draw.sy1, draw.sx2, draw.sy2, draw.r, draw.g, draw.b, draw.alpha});
  EXPECT_EQ(edges, (std::vector<std::vector<float>>{{22, 147, 128, 149, 1, 1, 1, 0.8f},
                                                    {22, 168, 128, 170, 1, 1, 1, 0.8f},
                                                    {22, 147, 24, 170, 1, 1, 1, 0.8f},
                                                    {126, 147, 128, 170, 1, 1, 1, 0.8f}}));

  struct Step {
    std::vector<int> tapped, held;
    int sfx, music, speed;
  };
  const Step steps[] = {
      {{KeyId::Right}, {}, 60, 95, 2},
      {{KeyId::Left}, {}, 50, 95, 2},
      {{KeyId::Tab}, {}, 50, 95, 2},
      {{KeyId::Right}, {}, 50, 99, 2},  // the top of the bar
      {{KeyId::Tab}, {}, 50, 99, 2},
      {{KeyId::Left}, {}, 50, 99, 1},
      {{KeyId::Left}, {}, 50, 99, 1},  // the slowest
      {{KeyId::Right}, {}, 50, 99, 2},
      {{KeyId::Right}, {}, 50, 99, 3},
      {{KeyId::Right}, {}, 50, 99, 4},
      {{KeyId::Right}, {}, 50, 99, 5},
      {{KeyId::Right}, {}, 50, 99, 5},  // the fastest
      {{KeyId::Left}, {}, 50, 99, 4},
      {{KeyId::Left}, {}, 50, 99, 3},
      {{KeyId::Left}, {}, 50, 99, 2},
      {{KeyId::Left}, {}, 50, 99, 1},
      {{KeyId::Tab}, {KeyId::Shift}, 50, 99, 1},
      {{KeyId::Left}, {}, 50, 89, 1},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(KeyFrame(step.tapped, step.held));
    EXPECT_EQ(Game().options.sfxVolume, step.sfx);
    EXPECT_EQ(Game().options.musicVolume, step.music);
    EXPECT_EQ(Game().session.speed, step.speed);
  }
  EXPECT_EQ(Game().anim.slideLeftRow, -1) << "Left on a bar slides no row";
  EXPECT_EQ(Game().anim.slideRightRow, -1);
}

TEST_F(PlayingKeys, EnterPressesTheFocusedPanelButtonAndStartTheTutorialButton) {
  ASSERT_TRUE(KeyFrame({KeyId::Tab}));
  ASSERT_TRUE(KeyFrame({KeyId::Tab}));  // restart
  Game().session.boardReady = true;
  ASSERT_TRUE(KeyFrame({KeyId::Enter}));
  EXPECT_FALSE(Game().session.boardReady) << "a new game asked for";
  EXPECT_FALSE(Game().tutorial.running);
  ASSERT_TRUE(KeyFrame({KeyId::PadStart}));
  EXPECT_TRUE(Game().tutorial.running);
}

// On the plain records: each key makes the move of the button it stands for,
// the same value a click on that button makes; keys that only move the focus
// make none.
TEST(PlayingKeyMoves, EachKeyMakesTheMoveOfTheButtonItStandsFor) {
  using Kind = PlayingMove::Kind;
  struct Case {
    const char* name;
    FrameKeys keys;
    Kind kind;
    int row;
  };
  const Case cases[] = {
      {"Left", {.left = true}, Kind::SlideLeft, 6},
      {"Right", {.right = true}, Kind::SlideRight, 6},
      {"Page Up", {.spinCounterClockwise = true}, Kind::SpinCounterClockwise, 0},
      {"Page Down", {.spinClockwise = true}, Kind::SpinClockwise, 0},
      {"Start", {.tutorial = true}, Kind::ShowTutorial, 0},
      {"Enter on the chosen row", {.press = true}, Kind::SlideLeft, 6},  // its left arrow is lit
      {"Down", {.down = true}, Kind::None, 0},
      {"Tab", {.next = true}, Kind::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenButtons buttons;
    KeyboardPlay keyboard;
    keyboard.row = 6;
    FocusEntry(buttons, Button::FirstLeftArrow + 6, Button::FirstRightArrow + 6);
    const KeyedMove keyed = TakePlayingKeys(buttons, keyboard, c.keys);
    EXPECT_EQ(keyed.move.kind, c.kind);
    EXPECT_EQ(keyed.move.row, c.row);
  }

  // A focused bar: Left and Right step it, Enter presses nothing.
  ScreenButtons buttons;
  KeyboardPlay keyboard;
  keyboard.bar = OptionBar::Music;
  FocusEntry(buttons, 0);
  const PlayingMove left = TakePlayingKeys(buttons, keyboard, {.left = true}).move;
  EXPECT_EQ(left.kind, Kind::StepBar);
  EXPECT_EQ(left.bar, OptionBar::Music);
  EXPECT_EQ(left.amount, -1);
  EXPECT_EQ(TakePlayingKeys(buttons, keyboard, {.press = true}).move.kind, Kind::None);
}

}  // namespace
