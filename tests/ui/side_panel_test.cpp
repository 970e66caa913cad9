#include "game/ui/side_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/app/game_state.h"
#include "game/ui/option_bars.h"
#include "tests/fake_kit/fake_kit.h"
#include "tests/ui/playing_fixture.h"

namespace {

using playing_test::MenuTextAt;

class SidePanelTest : public PlayingTest {
 protected:
  // One press of the panel's input at (x, y), with the hot spot it is on.
  static void Press(int x, int y, int hotSpot = 0) {
    Game().input = FrameInput{true, static_cast<int16_t>(x), static_cast<int16_t>(y)};
    Game().HoverIndex = static_cast<int16_t>(hotSpot);
    SidePanel::HandleInput();
  }
  // The side panel alone, its draws returned.
  static std::vector<FakeKit::DrawCall> DrawPanel() {
    FakeKit::GetLog().draws.clear();
    SidePanel::Draw();
    return FakeKit::GetLog().draws;
  }
};

TEST_F(SidePanelTest, BarsTakeThePointerOnlyInsideTheirExclusiveBounds) {
  enum class Bar { Sfx, Music, Speed };
  struct Case {
    Bar bar;
    int x, y;
    int expected;  // -1: unchanged
  };
  const Case cases[] = {
      {Bar::Sfx, 26, 160, 1},     {Bar::Sfx, 124, 160, 99},   {Bar::Sfx, 25, 160, -1},
      {Bar::Sfx, 125, 160, -1},   {Bar::Sfx, 60, 150, -1},    {Bar::Sfx, 60, 151, 35},
      {Bar::Sfx, 60, 166, 35},    {Bar::Sfx, 60, 167, -1},    {Bar::Music, 26, 210, 1},
      {Bar::Music, 124, 216, 99}, {Bar::Music, 25, 210, -1},  {Bar::Music, 125, 210, -1},
      {Bar::Music, 60, 200, -1},  {Bar::Music, 60, 217, -1},  {Bar::Speed, 45, 260, 1},
      {Bar::Speed, 46, 260, 2},   {Bar::Speed, 87, 260, 3},   {Bar::Speed, 88, 260, 4},
      {Bar::Speed, 109, 260, 5},  {Bar::Speed, 124, 260, 5},  {Bar::Speed, 25, 260, -1},
      {Bar::Speed, 125, 260, -1}, {Bar::Speed, 60, 250, -1},  {Bar::Speed, 60, 267, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bar " << static_cast<int>(c.bar) << " at " << c.x
                                      << "," << c.y);
    Game().options = GameOptions{};
    Game().session.speed = 3;
    Press(c.x, c.y);
    const int value = c.bar == Bar::Sfx     ? Game().options.sfxVolume
                      : c.bar == Bar::Music ? Game().options.musicVolume
                                            : Game().session.speed;
    const int before = c.bar == Bar::Sfx ? 80 : c.bar == Bar::Music ? 99 : 3;
    EXPECT_EQ(value, c.expected < 0 ? before : c.expected);
  }
}

TEST_F(SidePanelTest, VolumesGoToTheKitEveryFrameMusicFirst) {
  Game().options.sfxVolume = 40;
  Game().options.musicVolume = 7;
  Game().input = FrameInput{};  // no press at all
  SidePanel::HandleInput();
  EXPECT_EQ(FakeKit::GetLog().musicVolume, 7);
  EXPECT_EQ(FakeKit::GetLog().effectsVolume, 40);
}

TEST_F(SidePanelTest, VolumeBarsShowOneSegmentPerStartedTenth) {
  struct Case {
    int volume, segments;
  };
  const Case cases[] = {{1, 1}, {9, 1}, {10, 2}, {19, 2}, {80, 9}, {89, 9}, {90, 10}, {99, 10}};
  EnterPlaying(GameMode::TimeAttack);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(VolumeBarSegments(c.volume), c.segments);
    Game().options.sfxVolume = static_cast<int16_t>(c.volume);
    Game().options.musicVolume = static_cast<int16_t>(c.volume);
    const auto draws = DrawPanel();
    EXPECT_EQ(MenuTextAt(draws, 150), std::string(c.segments, '#'));
    EXPECT_EQ(MenuTextAt(draws, 200), std::string(c.segments, '@'));
  }
}

TEST_F(SidePanelTest, TheSpeedBarGrowsEighteenPixelsPerStep) {
  EnterPlaying(GameMode::TopScore);
  for (int speed = 1; speed <= 5; ++speed) {
    Game().session.speed = static_cast<int16_t>(speed);
    const auto draws = DrawPanel();
    const auto bar = std::find_if(draws.begin(), draws.end(), [](const FakeKit::DrawCall& d) {
      return d.image.ends_with("font2.jpg") && d.sx1 == 205 && d.sy1 == 20 && d.dx == 25 &&
             d.dy == 250;
    });
    ASSERT_NE(bar, draws.end());
    EXPECT_EQ(bar->sx2 - bar->sx1, 5 + 18 * speed);
  }
}

TEST_F(SidePanelTest, TheCounterStripShowsBallsMovesOrGameOver) {
  struct Case {
    GameMode mode;
    bool over;
    const char* label;  // with the value drawn after it
  };
  const Case cases[] = {
      {GameMode::TimeAttack, false, "BALLS LEFT    42"},
      {GameMode::TopScore, false, "BALLS LEFT    42"},
      {GameMode::Puzzle, false, "MOVES LEFT    7"},
      {GameMode::TimeAttack, true, "GAME OVER"},
      {GameMode::Puzzle, true, "GAME OVER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EnterPlaying(c.mode);
    Game().session.ballsLeft = 42;
    Game().session.movesLeft = 7;
    Game().session.gameOver = c.over;
    EXPECT_EQ(MenuTextAt(DrawPanel(), 29), c.label);
  }
}

TEST_F(SidePanelTest, TheModeBlockShowsClockPointsOrLevel) {
  struct Case {
    GameMode mode;
    int16_t timeLeft, score, level;
    const char* shown;
  };
  const Case cases[] = {
      {GameMode::TimeAttack, 600, 0, 1, "10 : 00"},
      {GameMode::TimeAttack, 415, 0, 1, "06 : 55"},
      {GameMode::TimeAttack, -5, 0, 1, "00 : -5"},
      {GameMode::TimeAttack, -65, 0, 1, "-1 : -5"},
      {GameMode::TopScore, 0, 57, 1, "570"},
      {GameMode::Puzzle, 0, 57, 4, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EnterPlaying(c.mode);
    Game().session.gameOver = true;  // keeps the clock still while drawing
    Game().session.timeLeft = c.timeLeft;
    Game().session.score = c.score;
    Game().session.level = c.level;
    EXPECT_EQ(MenuTextAt(DrawPanel(), 74), c.shown);
  }
}

TEST_F(SidePanelTest, TheClockTakesAtMostASecondPerFrameAndStopsAtGameOver) {
  // The first playing frame of the run already takes a second: the last
  // tick time starts at 0.
  FakeKit::SetClock(5000);
  EnterPlaying(GameMode::TimeAttack);
  const uint32_t lastTick = Game().lastClockTick;
  EXPECT_EQ(lastTick, 5000u);
  GameSession& session = Game().session;
  session.timeLeft = 599;

  FakeKit::SetClock(lastTick + 1000);
  DrawPanel();
  EXPECT_EQ(session.timeLeft, 599) << "exactly a second is not more than a second";
  FakeKit::SetClock(lastTick + 1001);
  DrawPanel();
  EXPECT_EQ(session.timeLeft, 598);

  // A long pause without frames counts one second, measured from the tick.
  FakeKit::AdvanceClock(60000);
  DrawPanel();
  EXPECT_EQ(session.timeLeft, 597);
  DrawPanel();
  EXPECT_EQ(session.timeLeft, 597);

  session.gameOver = true;
  FakeKit::AdvanceClock(5000);
  DrawPanel();
  EXPECT_EQ(session.timeLeft, 597);
}

TEST_F(SidePanelTest, OnlyTheTimeAttackClockTicks) {
  for (GameMode mode : {GameMode::TopScore, GameMode::Puzzle}) {
    EnterPlaying(mode);
    Game().session.timeLeft = 100;
    FakeKit::AdvanceClock(5000);
    DrawPanel();
    EXPECT_EQ(Game().session.timeLeft, 100);
  }
}

struct ButtonCase {
  int hotSpot;
  std::vector<std::string> sounds;  // in the order played
  bool restarts, tutorial, leaves;
};

TEST_F(SidePanelTest, TheThreeButtonsActWithTheirSoundsAndWaits) {
  const ButtonCase cases[] = {
      {1, {"snd/click.ogg", "snd/Clear.ogg"}, false, true, false},
      {2, {"snd/Swirl.ogg"}, true, false, false},
      {3, {"snd/click.ogg", "snd/spin.ogg"}, false, false, true},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.hotSpot);
    EnterPlaying(GameMode::TopScore);
    Game().tutorial = TutorialState{};
    FakeKit::GetLog().sounds.clear();
    // Held for three pumps, then released.
    FakeKit::QueueInputs({{20, 320, true, {}}, {20, 320, true, {}}, {20, 320, false, {}}});
    FakeKit::SetClockPerPump(5);  // the wait for the release takes time
    const uint32_t pressedAt = FakeKit::Now();
    Press(20, 320, c.hotSpot);

    std::vector<std::string> played;
    for (const FakeKit::SoundPlay& sound : FakeKit::GetLog().sounds)
      if (!sound.stream) played.push_back(sound.file);
    EXPECT_EQ(played, c.sounds);
    EXPECT_EQ(!Game().session.boardReady, c.restarts);
    EXPECT_EQ(Game().tutorial.running, c.tutorial);
    if (c.tutorial) {
      EXPECT_EQ(Game().tutorial.startTime, pressedAt) << "the tutorial starts at the press";
    }
    EXPECT_EQ(Game().screen == ScreenState::MainMenu, c.leaves);
    if (c.hotSpot != 3) {
      EXPECT_FALSE(FakeKit::CurrentInput().mouseDown) << "waited for the release";
    }
  }
}

TEST_F(SidePanelTest, DuringASpinTheButtonsRefuseButTheBarsWork) {
  EnterPlaying(GameMode::TimeAttack);
  Game().anim.spin = SpinKind::CounterClockwise;
  for (int hotSpot : {1, 2, 3}) {
    FakeKit::GetLog().sounds.clear();
    Press(20, 330, hotSpot);
    EXPECT_TRUE(FakeKit::GetLog().sounds.empty());
  }
  EXPECT_TRUE(Game().session.boardReady);
  EXPECT_FALSE(Game().tutorial.running);
  EXPECT_EQ(Game().screen, ScreenState::Playing);

  Press(50, 210);
  EXPECT_EQ(Game().options.musicVolume, 25);
}

}  // namespace
