// The tutorial in the playing screen's frames: the tutorial button starts
// it; while it runs nothing is hovered or pressed and no button help shows,
// while the board and the clock go on; in the first frame after its thirty
// seconds the help lines return.
#include <gtest/gtest.h>

#include "game/layout/screen_layout.h"
#include "game/ui/help_texts.h"
#include "tests/screens/playing_fixture.h"

namespace {

class TutorialFrames : public PlayingTest {
 protected:
  void SetUp() override {
    PlayingTest::SetUp();
    EnterPlayingIn(GameMode::TimeAttack);
  }
  static std::string Row(int row) { return playing_test::PanelTextAt(FakeKit::LastFrame(), HelpRowY(row)); }
};

TEST_F(TutorialFrames, WhileItRunsTheInputDoesNothingButTheClockCounts) {
  using Layout::Playing::RestartButton;
  using Layout::Playing::TutorialButton;
  FakeKit::GetLog().sounds.clear();
  const int tutorialX = TutorialButton.x + 8, tutorialY = TutorialButton.y + 5;
  FakeKit::QueueInputs({{tutorialX, tutorialY, true, {}}, {tutorialX, tutorialY, false, {}}});
  Frame(tutorialX, tutorialY, true);
  ASSERT_TRUE(Game().tutorial.running);
  EXPECT_EQ(FakeKit::SoundCount("click.ogg"), 1);
  EXPECT_EQ(FakeKit::SoundCount("Clear.ogg"), 1);

  const int16_t clockBefore = Game().session.timeLeft;
  const int overSounds = FakeKit::SoundCount("over.ogg");
  for (int i = 0; i < 80; ++i) Frame(60, 160, true);  // held on the effects bar
  EXPECT_EQ(Game().options.sfxVolume, 80);
  EXPECT_EQ(Game().buttons.HoverIndex, 0);
  EXPECT_EQ(FakeKit::SoundCount("over.ogg"), overSounds);
  EXPECT_LT(Game().session.timeLeft, clockBefore);

  // Over the restart button: no button help shows, only the tutorial page.
  Frame(RestartButton.x + 8, RestartButton.y + 5);
  EXPECT_EQ(Game().buttons.HoverIndex, 0);
  EXPECT_EQ(Row(1), "Use the left and right arrow to move the entire");
}

TEST_F(TutorialFrames, ItHoldsTheHoverWhileItRunsAndTheHelpLinesReturnAfterIt) {
  const uint32_t start = FakeKit::Now();
  StartTutorial(Game().tutorial, start);
  FakeKit::SetClockPerFlip(0);
  Game().buttons.HoverIndex = Layout::Playing::Restart;
  FakeKit::SetClock(start + 30000);
  PlayFrameBoard(Game(), Now());
  EXPECT_TRUE(Game().tutorial.running);
  EXPECT_EQ(Game().buttons.HoverIndex, 0);

  // The first frame after the thirty seconds: the hovered button's help shows.
  Game().buttons.HoverIndex = Layout::Playing::Restart;
  FakeKit::SetClock(start + 30001);
  FakeKit::GetLog().draws.clear();
  PlayFrameBoard(Game(), Now());
  EXPECT_FALSE(Game().tutorial.running);
  EXPECT_EQ(Game().buttons.HoverIndex, Layout::Playing::Restart);
  EXPECT_EQ(playing_test::PanelTextAt(FakeKit::GetLog().draws, HelpRowY(1)),
            "Click this button to restart the current game type.");
}

}  // namespace
