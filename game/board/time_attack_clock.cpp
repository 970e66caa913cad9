/*
 * Ticks at most once per call; the unsigned difference stays right even when the counter wraps
 * past zero.
 */
#include "game/board/time_attack_clock.h"

namespace {
constexpr uint32_t ClockTickPeriod = 1000;
}

void TickTimeAttackClock(GameSession& session, uint32_t& lastClockTick, uint32_t now) {
  if (session.mode != GameMode::TimeAttack || session.gameOver) return;
  if (now - lastClockTick <= ClockTickPeriod) return;
  session.timeLeft -= 1;
  lastClockTick = now;
}
