// The tutorial: its pages, arrows and page sounds by the time, its blink and
// its end, as the step and the drawing with the records handed in.
#include "game/ui/tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/layout/screen_layout.h"
#include "game/ui/help_texts.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Every time in these tests is an offset from this clock value, at which the tutorial is started.
constexpr uint32_t Start = 100000;

class TutorialTest : public UiTest {
 protected:
  // The tutorial's step and page at time Start + t with the arrows' phase
  // fixed (no blink flip in this frame); the page's draws go to `draws`.
  TutorialPage PageAt(uint32_t t, bool arrowsVisible, GameMode mode = GameMode::TopScore) {
    // Setting blink to the opposite of the wanted visibility and blinkTime to the current time
    // leaves no blink interval elapsed, so AdvanceTutorial flips nothing and reports arrowsVisible
    // as asked.
    tutorial.blink = !arrowsVisible;
    tutorial.blinkTime = Start + t;
    const TutorialPage page = AdvanceTutorial(tutorial, Start + t);
    // Drops whatever was drawn before, so `draws` holds only this page's draws.
    TakeDraws();
    DrawTutorialPage(page, mode, *panelFont, buttons, images);
    draws = TakeDraws();
    return page;
  }
  std::string Row(int row) const { return FakeKit::PanelTextAt(draws, HelpRowY(row)); }
  std::vector<std::pair<float, float>> Arrows() const {
    using Layout::Playing::TutorialArrow;
    std::vector<std::pair<float, float>> places;
    // Only full-alpha draws of the tutorial arrow's region of the ball sheet count as arrows;
    // their screen positions are collected in drawing order.
    for (const FakeKit::DrawCall& d : draws)
      if (d.image.ends_with("play2.tga") && d.kind == FakeKit::DrawKind::RegionFx && d.sx1 == TutorialArrow.x1 &&
          d.sy1 == TutorialArrow.y1 && d.sx2 == TutorialArrow.x2 && d.sy2 == TutorialArrow.y2 && d.alpha == 1.0f)
        places.emplace_back(d.dx, d.dy);
    return places;
  }
  std::vector<FakeKit::DrawCall> draws;
};

struct PageCase {
  uint32_t t;
  bool arrowsVisible;
  // An empty first line means no page text was drawn at that time.
  const char* firstLine;  // "" for no page
  bool slideArrows, spinArrows;
  bool pageSound;
};

// Per the table, the first page spans 0 to 9999 ms with slide arrows, nothing shows at exactly
// 10000 or 20000, and the page sound is reported in the first frames of a new page (10001 to 10099
// yes, 10100 no) and only with the arrows visible.
TEST_F(TutorialTest, PagesArrowsAndPageSoundsFollowTheTime) {
  using namespace Layout::Playing;
  const std::vector<std::pair<float, float>> slideArrows = {{SlideArrowLeftX, SlideArrowY},
                                                            {SlideArrowRightX, SlideArrowY}};
  // On the inner top corners of the spin buttons.
  const std::vector<std::pair<float, float>> spinArrows = {
      {SpinCounterClockwiseButton.x + SpinArrowShift, SpinCounterClockwiseButton.y},
      {SpinClockwiseButton.x, SpinClockwiseButton.y}};
  const PageCase cases[] = {
      {0, true, "Use the left and right arrow to move the entire", true, false, false},
      {9999, false, "Use the left and right arrow to move the entire", false, false, false},
      {10000, true, "", false, false, false},
      {10001, true, "Use the top left and top right arrows to", false, true, true},
      {10099, true, "Use the top left and top right arrows to", false, true, true},
      {10050, false, "Use the top left and top right arrows to", false, false, false},
      {10100, true, "Use the top left and top right arrows to", false, true, false},
      {20000, true, "", false, false, false},
      {20050, true, "The game ends when you run out of moves:", false, false, true},
      {20050, false, "The game ends when you run out of moves:", false, false, false},
      {29999, true, "The game ends when you run out of moves:", false, false, false},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t " << c.t << (c.arrowsVisible ? " visible" : " hidden"));
    // Restarted for every case so no page or blink state carries from one case to the next.
    StartTutorial(tutorial, Start);
    const TutorialPage page = PageAt(c.t, c.arrowsVisible);
    EXPECT_EQ(Row(1), c.firstLine);
    const std::vector<std::pair<float, float>> none;
    EXPECT_EQ(Arrows(), c.slideArrows ? slideArrows : c.spinArrows ? spinArrows : none);
    EXPECT_EQ(page.pageChangeSound, c.pageSound);
    // Every case lies before thirty seconds, so the tutorial must still be running.
    EXPECT_TRUE(tutorial.running);
  }
}

TEST_F(TutorialTest, TheLastPageHasItsFourthLineOnlyInTimeAttack) {
  for (GameMode mode : {GameMode::TimeAttack, GameMode::TopScore, GameMode::Puzzle}) {
    StartTutorial(tutorial, Start);
    PageAt(25000, true, mode);
    EXPECT_EQ(Row(3), "the same color on the board.");
    // At 25000 ms the last page shows; its fourth row is filled only in time attack and stays
    // empty in the other two modes.
    EXPECT_EQ(Row(4), mode == GameMode::TimeAttack ? "You lose also if you run out of time!" : "");
  }
}

// At 30000 ms the step still runs and returns page 0; only at 30001 ms does it stop, and then no
// row text is drawn.
TEST_F(TutorialTest, ItStopsInTheFirstFrameAfterThirtySeconds) {
  StartTutorial(tutorial, Start);
  EXPECT_EQ(PageAt(30000, true).page, 0);
  EXPECT_TRUE(tutorial.running) << "exactly thirty seconds is not past them";
  EXPECT_EQ(PageAt(30001, true).page, 0);
  EXPECT_FALSE(tutorial.running);
  EXPECT_EQ(Row(1), "");
}

// Starting hidden-flag false at Start, the arrows stay visible through 2000 ms and flip off at
// 2001; the next flip comes at 4002, not 4001, because the blink time is reset to the flipping
// frame's time (2001 + 2001).
TEST_F(TutorialTest, TheArrowsBlinkEveryTwoSeconds) {
  StartTutorial(tutorial, Start);
  tutorial.blink = false;
  tutorial.blinkTime = Start;
  const struct {
    uint32_t t;
    bool visible;
  } frames[] = {{1000, true}, {2000, true}, {2001, false}, {4001, false}, {4002, true}};
  // The same tutorial state runs through the frames in order, so each frame depends on the flips
  // of the ones before it.
  for (const auto& frame : frames) {
    EXPECT_EQ(AdvanceTutorial(tutorial, Start + frame.t).arrowsVisible, frame.visible) << frame.t;
  }
}

}  // namespace
