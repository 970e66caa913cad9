// The time-attack clock as a plain step with the time handed in.
#include "game/board/time_attack_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeAttackClock, TakesAtMostASecondPerFrameFromTheTickAndStopsAtGameOver) {
  GameSession session;
  session.mode = GameMode::TimeAttack;
  session.timeLeft = 600;
  // The first frame of a run already takes a second: the last tick starts at 0.
  uint32_t lastTick = 0;
  TickTimeAttackClock(session, lastTick, 5000);
  EXPECT_EQ(session.timeLeft, 599);
  EXPECT_EQ(lastTick, 5000u);

  struct Step {
    uint32_t now;
    int timeLeft;
  };
  const Step steps[] = {
      {6000, 599},   // exactly a second is not more than a second
      {6001, 598},
      {66001, 597},  // a long pause without frames counts one second, measured from the tick
      {66002, 597},
  };
  for (const Step& step : steps) {
    TickTimeAttackClock(session, lastTick, step.now);
    EXPECT_EQ(session.timeLeft, step.timeLeft) << "at " << step.now;
  }
  session.gameOver = true;
  TickTimeAttackClock(session, lastTick, 99999);
  EXPECT_EQ(session.timeLeft, 597);
  EXPECT_EQ(lastTick, 66001u);
}

TEST(TimeAttackClock, OnlyTheTimeAttackClockTicks) {
  for (GameMode mode : {GameMode::TopScore, GameMode::Puzzle, GameMode::None}) {
    GameSession session;
    session.mode = mode;
    session.timeLeft = 100;
    uint32_t lastTick = 0;
    TickTimeAttackClock(session, lastTick, 5000);
    EXPECT_EQ(session.timeLeft, 100);
    EXPECT_EQ(lastTick, 0u);
  }
}

}  // namespace
