/*
 * Advances the board's animations from a clock the caller passes in, with each step reporting
 * whether a board rule should now run. The fall ends in a gravity step, the clearing after three
 * burst frames, and a slide after 34 steps. Periods shrink as speed grows, and the bursts and the
 * slides share animStep and animTimer.
 */
#include "game/board/board_timing.h"

#include "game/board/rules/gravity.h"

namespace {

constexpr int SlideLength = 34;  // slide ticks of one pixel each
constexpr int FallEnd = 34;      // a fall ends once its offset passes this
constexpr int BurstFrames = 3;   // the clearing shows frames 0, 1 and 2

bool Elapsed(uint32_t stamp, uint32_t period, uint32_t now) { return now - stamp > period; }

// For speed 3, Period(5, 3, 5) = 10 ms per fall step, Period(6, 3, 20) = 60 ms per burst frame,
// and Period(5, 3, 6) = 12 ms per slide step.
uint32_t Period(int factor, int speed, int unit) { return static_cast<uint32_t>((factor - speed) * unit); }

}  // namespace

bool SlideRunning(const BoardAnimation& anim) { return anim.slideLeftRow >= 0 || anim.slideRightRow >= 0; }

bool BoardIdle(const BoardAnimation& anim) { return !SlideRunning(anim) && !anim.clearing && anim.dropOffset == 0; }

bool AdvanceFall(Board& board, BoardAnimation& anim, uint32_t& fallTimer, int speed, uint32_t now) {
  if (anim.dropOffset <= 0 || anim.spin != SpinKind::None) return false;
  if (!Elapsed(fallTimer, Period(5, speed, 5), now)) return false;
  anim.dropOffset += 2;
  fallTimer = now;
  if (anim.dropOffset <= FallEnd) return false;
  anim.dropOffset = 0;
  // GravityStep's result is returned only on the tick whose offset passes FallEnd; every other
  // tick returns false.
  return GravityStep(board);
}

void StartFallIfAnyGap(const Board& board, BoardAnimation& anim) {
  if (anim.dropOffset == 0 && !SlideRunning(anim) && HasBallOverGap(board)) anim.dropOffset = 1;
}

bool AdvanceClearingBursts(BoardAnimation& anim, int speed, uint32_t now) {
  if (!anim.clearing) return false;
  if (Elapsed(anim.animTimer, Period(6, speed, 20), now)) {
    anim.animStep += 1;
    anim.animTimer = now;
  }
  return anim.animStep >= BurstFrames;
}

void AdvanceSlide(BoardAnimation& anim, int speed, uint32_t now) {
  // Only one row slides at a time: a slide is refused while another runs.
  if (!SlideRunning(anim)) return;
  if (Elapsed(anim.animTimer, Period(5, speed, 6), now)) {
    anim.animStep += 1;
    anim.animTimer = now;
  }
}

void EndSlideAfterLastTick(BoardAnimation& anim) {
  if (anim.animStep < SlideLength) return;
  anim.slideLeftRow = -1;
  anim.slideRightRow = -1;
}
