// The side panel: its bars under a held button, the volumes to the kit, its
// three buttons, and what it draws for each mode, against the fake kit with
// the records handed in.
#include "game/ui/side_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/layout/screen_layout.h"
#include "game/ui/option_bars.h"
#include "tests/ui/ui_fixture.h"

namespace {

using FakeKit::MenuTextAt;
namespace Button = Layout::Playing;

// Where the first glyph of a font's picture is drawn on screen row y, -1 when none is.
float FirstGlyphLeft(const std::vector<FakeKit::DrawCall>& draws, const char* fontPicture, float y) {
  for (const FakeKit::DrawCall& d : draws)
    if (d.image.ends_with(fontPicture) && d.dy == y) return d.dx;
  return -1;
}

class SidePanelTest : public UiTest {
 protected:
  // One frame's panel input with the button held at (x, y) over a hot spot;
  // true when it asked to leave for the menu.
  bool Press(int x, int y, int hotSpot = 0, bool down = true) {
    const FrameInput input{down, static_cast<int16_t>(x), static_cast<int16_t>(y), FakeKit::Now()};
    return SidePanel::HandleInput(MoveOfPointer(input, hotSpot), input.now, anim, options, session, tutorial,
                                  effects);
  }
  std::vector<FakeKit::DrawCall> DrawPanel() {
    TakeDraws();
    SidePanel::DrawCounterStrip(*menuFont, session);
    SidePanel::DrawOptionsBlock(*menuFont, *panelFont, options, session.speed);
    SidePanel::DrawModeBlock(*menuFont, session);
    return TakeDraws();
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
    SCOPED_TRACE(::testing::Message() << "bar " << static_cast<int>(c.bar) << " at " << c.x << "," << c.y);
    options = GameOptions{};
    session.speed = 3;
    Press(c.x, c.y);
    const int value = c.bar == Bar::Sfx     ? options.sfxVolume
                      : c.bar == Bar::Music ? options.musicVolume
                                            : session.speed;
    const int before = c.bar == Bar::Sfx ? 80 : c.bar == Bar::Music ? 99 : 3;
    EXPECT_EQ(value, c.expected < 0 ? before : c.expected);
  }
  // The pointer over the bars with the button up changes nothing.
  options = GameOptions{};
  session.speed = 3;
  for (int y : {160, 210, 260}) Press(100, y, 0, false);
  EXPECT_EQ((std::vector<int>{options.sfxVolume, options.musicVolume, session.speed}), (std::vector<int>{80, 99, 3}));
}

TEST_F(SidePanelTest, VolumesGoToTheKitEveryFrameMusicFirst) {
  options.sfxVolume = 40;
  options.musicVolume = 7;
  SidePanel::HandleInput(PlayingMove{}, 0, anim, options, session, tutorial, effects);  // no move at all
  EXPECT_EQ(FakeKit::GetLog().musicVolume, 7);
  EXPECT_EQ(FakeKit::GetLog().effectsVolume, 40);
}

TEST_F(SidePanelTest, VolumeBarsShowOneSegmentPerStartedTenth) {
  struct Case {
    int volume, segments;
  };
  const Case cases[] = {{1, 1}, {9, 1}, {10, 2}, {19, 2}, {80, 9}, {89, 9}, {90, 10}, {99, 10}};
  session.mode = GameMode::TimeAttack;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(VolumeBarSegments(c.volume), c.segments);
    options.sfxVolume = static_cast<int16_t>(c.volume);
    options.musicVolume = static_cast<int16_t>(c.volume);
    const auto draws = DrawPanel();
    EXPECT_EQ(MenuTextAt(draws, Button::EffectsBarY), std::string(c.segments, '#'));
    EXPECT_EQ(MenuTextAt(draws, Button::MusicBarY), std::string(c.segments, '@'));
  }
}

// The bar is the left part of the menu font picture's bar, at the speed
// bar's place: 5 pixels and 18 more per step.
TEST_F(SidePanelTest, TheSpeedBarGrowsEighteenPixelsPerStep) {
  session.mode = GameMode::TopScore;
  const int rightEdges[] = {228, 246, 264, 282, 300};
  for (int speed = 1; speed <= 5; ++speed) {
    SCOPED_TRACE(speed);
    session.speed = static_cast<int16_t>(speed);
    std::vector<std::vector<float>> bars;
    for (const FakeKit::DrawCall& d : DrawPanel()) {
      if (d.image.ends_with("font2.jpg") && d.sx1 == 205) bars.push_back({d.sx1, d.sy1, d.sx2, d.sy2, d.dx, d.dy});
    }
    const float right = static_cast<float>(rightEdges[speed - 1]);
    EXPECT_EQ(bars, (std::vector<std::vector<float>>{{205, 20, right, 38, 25, 250}}));
  }
}

TEST_F(SidePanelTest, TheCounterStripShowsBallsMovesOrGameOver) {
  struct Case {
    GameMode mode;
    bool over;
    const char* label;  // with the value drawn after it
    float labelLeft;    // where the label's first letter is drawn
  };
  const Case cases[] = {
      {GameMode::TimeAttack, false, "BALLS LEFT    42", 296},
      {GameMode::TopScore, false, "BALLS LEFT    42", 296},
      {GameMode::Puzzle, false, "MOVES LEFT    7", 292},
      {GameMode::TimeAttack, true, "GAME OVER", 332},
      {GameMode::Puzzle, true, "GAME OVER", 332},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    session.mode = c.mode;
    session.ballsLeft = 42;
    session.movesLeft = 7;
    session.gameOver = c.over;
    const std::vector<FakeKit::DrawCall> draws = DrawPanel();
    EXPECT_EQ(MenuTextAt(draws, 29), c.label);
    EXPECT_EQ(FirstGlyphLeft(draws, "font2.jpg", 29), c.labelLeft);
  }
}

// The options block's labels, each under its bar, centred on the panel.
TEST_F(SidePanelTest, TheOptionsLabelsSitUnderTheirBars) {
  const std::vector<FakeKit::DrawCall> draws = DrawPanel();
  struct Label {
    float y;
    const char* text;
    float left;
  };
  const Label labels[] = {{113, "OPTIONS", 43}, {175, "SFX VOLUME", 28}, {225, "MUSIC VOLUME", 20}, {275, "GAME SPEED", 29}};
  for (const Label& label : labels) {
    SCOPED_TRACE(label.text);
    EXPECT_EQ(FakeKit::PanelTextAt(draws, label.y), label.text);
    EXPECT_EQ(FirstGlyphLeft(draws, "font.tga", label.y), label.left);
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
    session.mode = c.mode;
    session.timeLeft = c.timeLeft;
    session.score = c.score;
    session.level = c.level;
    EXPECT_EQ(MenuTextAt(DrawPanel(), 74), c.shown);
  }
}

struct ButtonCase {
  int hotSpot;
  std::vector<std::string> sounds;  // in the order played
  bool restarts, tutorial, leaves;
};

TEST_F(SidePanelTest, TheThreeButtonsActWithTheirSoundsAndWaits) {
  const ButtonCase cases[] = {
      {Button::Tutorial, {"snd/click.ogg", "snd/Clear.ogg"}, false, true, false},
      {Button::Restart, {"snd/Swirl.ogg"}, true, false, false},
      {Button::QuitToMenu, {"snd/click.ogg"}, false, false, true},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.hotSpot);
    session = GameSession{};
    session.boardReady = true;
    tutorial = TutorialState{};
    FakeKit::GetLog().sounds.clear();
    // Held for three pumps, then released.
    FakeKit::QueueInputs({{20, 320, true, {}}, {20, 320, true, {}}, {20, 320, false, {}}});
    FakeKit::SetClockPerPump(5);  // the wait for the release takes time
    const uint32_t pressedAt = FakeKit::Now();
    const int pumps = FakeKit::GetLog().pumps;
    EXPECT_EQ(Press(20, 320, c.hotSpot), c.leaves);

    std::vector<std::string> played;
    for (const FakeKit::SoundPlay& sound : FakeKit::GetLog().sounds)
      if (!sound.stream) played.push_back(sound.file);
    EXPECT_EQ(played, c.sounds);
    EXPECT_EQ(!session.boardReady, c.restarts);
    EXPECT_EQ(tutorial.running, c.tutorial);
    if (c.tutorial) {
      EXPECT_EQ(tutorial.startTime, pressedAt) << "the tutorial starts at the press";
    }
    // Quit to menu leaves at once (the zoom-out follows); the others wait for the release.
    if (c.leaves) {
      EXPECT_EQ(FakeKit::GetLog().pumps, pumps);
    } else {
      EXPECT_FALSE(FakeKit::CurrentInput().mouseDown) << "waited for the release";
    }
  }
}

TEST_F(SidePanelTest, DuringASpinTheButtonsRefuseButTheBarsWork) {
  anim.spin = SpinKind::CounterClockwise;
  session.boardReady = true;
  for (int hotSpot : {Button::Tutorial, Button::Restart, Button::QuitToMenu}) {
    FakeKit::GetLog().sounds.clear();
    EXPECT_FALSE(Press(20, 330, hotSpot));
    EXPECT_TRUE(FakeKit::GetLog().sounds.empty());
  }
  EXPECT_TRUE(session.boardReady);
  EXPECT_FALSE(tutorial.running);

  Press(50, 210);
  EXPECT_EQ(options.musicVolume, 25);
}

}  // namespace
