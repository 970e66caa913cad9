// The board's animation steps as plain steps with the time handed in: each
// timer fires only when strictly more than its period has passed, at most
// once per call, and the fall, clearing and slide end where they should.
#include "game/board/board_timing.h"

#include <gtest/gtest.h>

#include "game/board/rules/board_text.h"
#include "tests/board/board_test_support.h"

namespace {

// A fixed clock far above every elapsed time in the tables, so Now − elapsed never wraps.
constexpr uint32_t Now = 50000;

TEST(BoardTiming, PeriodsFollowTheGameSpeed) {
  enum class Timer { Fall, Clearing, Slide };
  struct Case {
    Timer timer;
    int speed;
    uint32_t elapsed;
    bool ticks;
  };
  // In each pair, the last elapsed time that does not tick is the period. Fall is 20 at speed 1
  // and 0 at speed 5. Clearing is 60 at speed 3 and 20 at speed 5. Slide is 24 at speed 1 and 0 at
  // speed 5.
  const Case cases[] = {
      {Timer::Fall, 5, 0, false},      {Timer::Fall, 5, 1, true},       {Timer::Fall, 1, 20, false},
      {Timer::Fall, 1, 21, true},      {Timer::Clearing, 3, 60, false}, {Timer::Clearing, 3, 61, true},
      {Timer::Clearing, 5, 20, false}, {Timer::Clearing, 5, 21, true},  {Timer::Slide, 1, 24, false},
      {Timer::Slide, 1, 25, true},     {Timer::Slide, 5, 0, false},     {Timer::Slide, 5, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.timer) << " speed " << c.speed << " after "
                                      << c.elapsed);
    Board board = EmptyBoard();
    BoardAnimation anim;
    const uint32_t stamp = Now - c.elapsed;
    switch (c.timer) {
      case Timer::Fall: {
        anim.dropOffset = 5;
        uint32_t fallTimer = stamp;
        EXPECT_FALSE(AdvanceFall(board, anim, fallTimer, c.speed, Now));
        // A fall tick adds 2 to dropOffset and restarts the timer at Now.
        EXPECT_EQ(anim.dropOffset, c.ticks ? 7 : 5);
        EXPECT_EQ(fallTimer, c.ticks ? Now : stamp);
        break;
      }
      case Timer::Clearing:
        anim.clearing = true;
        anim.animTimer = stamp;
        EXPECT_FALSE(AdvanceClearingBursts(anim, c.speed, Now));
        EXPECT_EQ(anim.animStep, c.ticks ? 1 : 0);
        EXPECT_EQ(anim.animTimer, c.ticks ? Now : stamp);
        break;
      case Timer::Slide:
        anim.slideRightRow = 1;
        anim.animTimer = stamp;
        AdvanceSlide(anim, c.speed, Now);
        EXPECT_EQ(anim.animStep, c.ticks ? 1 : 0);
        EXPECT_EQ(anim.animTimer, c.ticks ? Now : stamp);
        break;
    }
  }
}

TEST(BoardTiming, AFallEndsPastThirtyFourPixelsWithOneGravityStepAndNoTickDuringASpin) {
  Board board = BoardFromRows({".........", ".........", ".........", ".........", ".........", ".........",
                               "..2......", ".........", "..1......"});
  BoardAnimation anim;
  // 33 is one tick short: the next tick takes it to 35, past 34.
  anim.dropOffset = 33;
  anim.spin = SpinKind::Clockwise;
  uint32_t fallTimer = 0;
  EXPECT_FALSE(AdvanceFall(board, anim, fallTimer, 5, Now));
  EXPECT_EQ(anim.dropOffset, 33) << "no fall tick while the board turns";

  anim.spin = SpinKind::None;
  // With fallTimer at 0, 50000 have passed, so the fall ticks. 33 + 2 passes 34, so one gravity
  // step moves the 2 from (2, 6) to (2, 7), the offset resets to 0, and a landing is reported.
  EXPECT_TRUE(AdvanceFall(board, anim, fallTimer, 5, Now)) << "the ball landed\n" << BoardToText(board);
  EXPECT_EQ(anim.dropOffset, 0);
  EXPECT_EQ(board.at(2, 7), 2);
  EXPECT_EQ(board.at(2, 6), CellCode::Empty);
}

TEST(BoardTiming, AFallStartsOnlyOverAGapWithNothingFallingAndNoRowSliding) {
  // A ball in the row above the bottom, nothing under it.
  const Board gap = BoardFromRows({".........", ".........", ".........", ".........", ".........", ".........",
                                   ".........", "4........", "........."});
  struct Case {
    const char* name;
    int16_t dropOffset, slideLeftRow;
    bool overGap;
    int16_t after;
  };
  const Case cases[] = {
      {"a ball over a gap", 0, -1, true, 1},
      {"a settled board", 0, -1, false, 0},
      {"a fall already running", 9, -1, true, 9},
      {"a row sliding", 0, 3, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardAnimation anim;
    anim.dropOffset = c.dropOffset;
    anim.slideLeftRow = c.slideLeftRow;
    // A fall starts at offset 1 only when the offset is 0, a ball is over a gap and slideLeftRow
    // is -1.
    StartFallIfAnyGap(c.overGap ? gap : EmptyBoard(), anim);
    EXPECT_EQ(anim.dropOffset, c.after);
  }
}

TEST(BoardTiming, TheClearingEndsAfterItsThirdBurstFrameHoweverTheCounterGotThere) {
  BoardAnimation anim;
  anim.clearing = true;
  anim.animTimer = Now;
  // The clearing period at speed 5 is 20 and no time has passed, so there is no tick.
  anim.animStep = 2;
  EXPECT_FALSE(AdvanceClearingBursts(anim, 5, Now)) << "no tick, still frame 2";
  anim.animStep = 3;  // a slide started during the clearing ticked it
  // Step 3 ends the clearing at once, with no tick needed.
  EXPECT_TRUE(AdvanceClearingBursts(anim, 5, Now));
  anim.clearing = false;
  EXPECT_FALSE(AdvanceClearingBursts(anim, 5, Now + 1000)) << "nothing to finish";
  EXPECT_EQ(anim.animStep, 3);
}

TEST(BoardTiming, ASlideEndsAfterThirtyFourTicks) {
  for (bool left : {true, false}) {
    BoardAnimation anim;
    (left ? anim.slideLeftRow : anim.slideRightRow) = 2;
    uint32_t now = Now;
    anim.animTimer = now;
    for (int tick = 1; tick < 34; ++tick) {
      // The slide period at speed 5 is 0, so each +14 gives exactly one tick.
      // EndSlideAfterLastTick must not end the slide early.
      now += 14;
      AdvanceSlide(anim, 5, now);
      EndSlideAfterLastTick(anim);
    }
    EXPECT_TRUE(SlideRunning(anim));
    EXPECT_FALSE(BoardIdle(anim));
    now += 14;
    AdvanceSlide(anim, 5, now);
    // Only the 34th tick lets EndSlideAfterLastTick end the slide.
    EXPECT_EQ(anim.animStep, 34);
    EndSlideAfterLastTick(anim);
    EXPECT_FALSE(SlideRunning(anim));
    EXPECT_TRUE(BoardIdle(anim));
  }
}

}  // namespace
