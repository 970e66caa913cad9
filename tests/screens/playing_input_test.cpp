// The playing screen's input: a press on a slide or spin button makes the
// move the board's rules allow, sounds it and waits for the release exactly
// when its rules say so, through the fake kit's input.
#include <gtest/gtest.h>

#include <string>

#include "game/layout/screen_layout.h"
#include "game/screens/playing_screen.h"
#include "tests/screens/playing_fixture.h"

namespace {

namespace Button = Layout::Playing;

class PlayingInput : public PlayingTest {
 protected:
  void SetUp() override {
    PlayingTest::SetUp();
    EnterCalmTopScoreWithFiftyPoints();
  }
  // The button is held now and let go at the next pump; returns the pumps it took.
  static int Press(int hotSpot) {
    FakeKit::SetMouse(300, 200, true);
    FakeKit::QueueInput({300, 200, false});
    const int pumps = FakeKit::GetLog().pumps;
    MakeMove(Game(), MoveOfButton(hotSpot), FakeKit::Now());
    return FakeKit::GetLog().pumps - pumps;
  }
  // The button held for good: a wait for the release would never end.
  static int PressHeldForGood(int hotSpot) {
    FakeKit::SetMouse(300, 200, true);
    const int pumps = FakeKit::GetLog().pumps;
    MakeMove(Game(), MoveOfButton(hotSpot), FakeKit::Now());
    return FakeKit::GetLog().pumps - pumps;
  }
};

TEST_F(PlayingInput, EachArrowSlidesItsRowItsWayWithTheMoveSoundAndWaitsForTheRelease) {
  for (int row : {0, 4, 8}) {
    for (bool left : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "row " << row << (left ? " left" : " right"));
      Game().anim = BoardAnimation{};
      const int sounds = FakeKit::SoundCount("Move.wav");
      EXPECT_GT(Press((left ? Button::FirstLeftArrow : Button::FirstRightArrow) + row), 0);
      EXPECT_EQ(left ? Game().anim.slideLeftRow : Game().anim.slideRightRow, row);
      EXPECT_EQ(Game().anim.animTimer, FakeKit::Now());
      EXPECT_EQ(FakeKit::SoundCount("Move.wav"), sounds + 1);
      EXPECT_FALSE(FakeKit::CurrentInput().mouseDown) << "returns only after the release";
    }
  }
}

TEST_F(PlayingInput, ARefusedSlideIsSilentAndDoesNotWaitForTheRelease) {
  Game().anim.dropOffset = 3;
  EXPECT_EQ(PressHeldForGood(Button::FirstLeftArrow + 5), 0);
  EXPECT_EQ(PressHeldForGood(Button::FirstRightArrow + 5), 0);
  EXPECT_EQ(FakeKit::SoundCount("Move.wav"), 0);
  EXPECT_EQ(Game().anim.slideLeftRow, -1);
}

TEST_F(PlayingInput, ASpinWaitsForTheReleaseStartedOrNotAndSoundsOnlyWhenStarted) {
  struct Case {
    const char* name;
    int score;
    bool started;
  };
  for (const Case& c : {Case{"affordable", 50, true}, Case{"too dear", 9, false}}) {
    for (int button : {Button::SpinCounterClockwise, Button::SpinClockwise}) {
      SCOPED_TRACE(c.name);
      Game().anim = BoardAnimation{};
      Game().session.score = static_cast<int16_t>(c.score);
      const int sounds = FakeKit::SoundCount("spin.ogg");
      EXPECT_GT(Press(button), 0);
      const SpinKind kind = button == Button::SpinClockwise ? SpinKind::Clockwise : SpinKind::CounterClockwise;
      EXPECT_EQ(Game().anim.spin, c.started ? kind : SpinKind::None);
      EXPECT_EQ(FakeKit::SoundCount("spin.ogg"), sounds + (c.started ? 1 : 0));
    }
  }
}

TEST_F(PlayingInput, NoSpinAfterTheGameEndsAndNoWaitForTheRelease) {
  Game().session.gameOver = true;
  EXPECT_EQ(PressHeldForGood(Button::SpinClockwise), 0);
  EXPECT_EQ(Game().anim.spin, SpinKind::None);
  EXPECT_EQ(FakeKit::SoundCount("spin.ogg"), 0);
}

// Through whole frames: the press is the button held on the arrow while the
// frame's input is handled, and nothing is pressed while a spin runs.
TEST_F(PlayingInput, AFramesPressOnAnArrowSlidesButNotWhileTheBoardTurns) {
  const Layout::ButtonPlace arrow = Button::RightArrowButton(3);
  FakeKit::QueueInputs({{arrow.x + 5, arrow.y + 5, true}, {arrow.x + 5, arrow.y + 5, false}});
  Game().anim.spin = SpinKind::Clockwise;
  Frame(arrow.x + 5, arrow.y + 5, true);
  EXPECT_EQ(Game().anim.slideRightRow, -1) << "the spin ran this frame: no press";
  Game().anim = BoardAnimation{};
  FakeKit::QueueInputs({{arrow.x + 5, arrow.y + 5, true}, {arrow.x + 5, arrow.y + 5, false}});
  Frame(arrow.x + 5, arrow.y + 5, true);
  EXPECT_EQ(Game().anim.slideRightRow, 3);
}

}  // namespace
