#include "game/ui/tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/app/game_state.h"
#include "game/ui/help_texts.h"
#include "game/ui/side_panel.h"
#include "tests/fake_kit/fake_kit.h"
#include "tests/ui/playing_fixture.h"

namespace {

constexpr uint32_t Start = 100000;

class TutorialTest : public PlayingTest {
 protected:
  void SetUp() override {
    PlayingTest::SetUp();
    EnterPlaying(GameMode::TopScore);
  }
  // The side panel at time Start + t with the arrows' phase fixed.
  std::vector<FakeKit::DrawCall> PanelAt(uint32_t t, bool arrowsVisible) {
    FakeKit::SetClock(Start + t);
    Game().tutorial.blink = !arrowsVisible;
    Game().tutorial.blinkTime = Start + t;  // no blink flip in this frame
    FakeKit::GetLog().draws.clear();
    FakeKit::GetLog().sounds.clear();
    SidePanel::Draw();
    return FakeKit::GetLog().draws;
  }
  static std::string Row(const std::vector<FakeKit::DrawCall>& draws, int row) {
    return playing_test::PanelTextAt(draws, HelpRowY(row));
  }
  static std::vector<std::pair<float, float>> Arrows(const std::vector<FakeKit::DrawCall>& draws) {
    std::vector<std::pair<float, float>> places;
    for (const FakeKit::DrawCall& d : draws)
      if (d.image.ends_with("play2.tga") && d.kind == FakeKit::DrawKind::RegionFx &&
          d.sx1 == 425 && d.sy1 == 122 && d.sx2 == 462 && d.sy2 == 162 && d.alpha == 1.0f)
        places.emplace_back(d.dx, d.dy);
    return places;
  }
};

struct PageCase {
  uint32_t t;
  bool arrowsVisible;
  const char* firstLine;  // "" for no page
  std::vector<std::pair<float, float>> arrows;
  int pageSounds;
};

TEST_F(TutorialTest, PagesArrowsAndPageSoundsFollowTheTime) {
  const std::vector<std::pair<float, float>> slideArrows = {{155, 225}, {590, 225}};
  const std::vector<std::pair<float, float>> spinArrows = {{215, 20}, {535, 20}};
  const PageCase cases[] = {
      {0, true, "Use the left and right arrow to move the entire", slideArrows, 0},
      {9999, false, "Use the left and right arrow to move the entire", {}, 0},
      {10000, true, "", {}, 0},
      {10001, true, "Use the top left and top right arrows to", spinArrows, 1},
      {10099, true, "Use the top left and top right arrows to", spinArrows, 1},
      {10050, false, "Use the top left and top right arrows to", {}, 0},
      {10100, true, "Use the top left and top right arrows to", spinArrows, 0},
      {20000, true, "", {}, 0},
      {20050, true, "The game ends when you run out of moves:", {}, 1},
      {20050, false, "The game ends when you run out of moves:", {}, 0},
      {29999, true, "The game ends when you run out of moves:", {}, 0},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t " << c.t << (c.arrowsVisible ? " visible" : " hidden"));
    StartTutorial(Start);
    const auto draws = PanelAt(c.t, c.arrowsVisible);
    EXPECT_EQ(Row(draws, 1), c.firstLine);
    EXPECT_EQ(Arrows(draws), c.arrows);
    EXPECT_EQ(FakeKit::SoundCount("Clear.ogg"), c.pageSounds);
    EXPECT_TRUE(TutorialRunning());
  }
}

TEST_F(TutorialTest, TheLastPageHasItsFourthLineOnlyInTimeAttack) {
  for (GameMode mode : {GameMode::TimeAttack, GameMode::TopScore, GameMode::Puzzle}) {
    Game().session.mode = mode;
    StartTutorial(Start);
    const auto draws = PanelAt(25000, true);
    EXPECT_EQ(Row(draws, 3), "the same color on the board.");
    EXPECT_EQ(Row(draws, 4),
              mode == GameMode::TimeAttack ? "You lose also if you run out of time!" : "");
  }
}

TEST_F(TutorialTest, ItStopsAfterThirtySecondsAndHoldsTheHoverMeanwhile) {
  StartTutorial(Start);
  Game().HoverIndex = 2;
  auto draws = PanelAt(30000, true);
  EXPECT_TRUE(TutorialRunning());
  EXPECT_EQ(Game().HoverIndex, 0);
  EXPECT_EQ(Row(draws, 1), "");

  Game().HoverIndex = 2;
  draws = PanelAt(30001, true);
  EXPECT_FALSE(TutorialRunning());
  EXPECT_EQ(Game().HoverIndex, 2);
  EXPECT_EQ(Row(draws, 1), "Click this button to restart the current game type.");
}

TEST_F(TutorialTest, TheArrowsBlinkEveryTwoSeconds) {
  StartTutorial(Start);
  Game().tutorial.blink = false;
  Game().tutorial.blinkTime = Start;
  const struct {
    uint32_t t;
    bool visible;
  } frames[] = {{1000, true}, {2000, true}, {2001, false}, {4001, false}, {4002, true}};
  for (const auto& frame : frames) {
    FakeKit::SetClock(Start + frame.t);
    FakeKit::GetLog().draws.clear();
    SidePanel::Draw();
    EXPECT_EQ(Arrows(FakeKit::GetLog().draws).size(), frame.visible ? 2u : 0u) << frame.t;
  }
}

// Through whole frames: the tutorial button starts it, and while it runs
// nothing is hovered or pressed, while the clock goes on.
TEST_F(TutorialTest, WhileItRunsTheInputDoesNothingButTheClockCounts) {
  EnterPlaying(GameMode::TimeAttack);
  FakeKit::GetLog().sounds.clear();
  FakeKit::QueueInputs({{20, 320, true, {}}, {20, 320, false, {}}});
  Frame(20, 320, true);
  ASSERT_TRUE(TutorialRunning());
  EXPECT_EQ(FakeKit::SoundCount("click.ogg"), 1);
  EXPECT_EQ(FakeKit::SoundCount("Clear.ogg"), 1);

  const int16_t clockBefore = Game().session.timeLeft;
  const int overSounds = FakeKit::SoundCount("over.ogg");
  for (int i = 0; i < 80; ++i) Frame(60, 160, true);  // held on the effects bar
  EXPECT_EQ(Game().options.sfxVolume, 80);
  EXPECT_EQ(Game().HoverIndex, 0);
  EXPECT_EQ(FakeKit::SoundCount("over.ogg"), overSounds);
  EXPECT_LT(Game().session.timeLeft, clockBefore);

  // Over the restart button: no button help shows, only the tutorial page.
  Frame(20, 350);
  EXPECT_EQ(Game().HoverIndex, 0);
  EXPECT_EQ(Row(FakeKit::LastFrame(), 1), "Use the left and right arrow to move the entire");
}

}  // namespace
