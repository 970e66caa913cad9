/*
 * Carries out row slides and spins. A slide shifts the row's cells at once and only records which
 * row the animation must show. A spin is priced and given its floors in StartSpin. SpinStep then
 * turns it one degree per frame and charges the price over time on the shared animTimer. The cells
 * turn only at the quarter turn.
 */
#include "game/board/moves.h"

#include "game/board/board_timing.h"
#include "game/board/rules/rotation.h"
#include "game/board/rules/slide.h"

namespace {

constexpr int16_t SpinScoreCost = 10;
constexpr int16_t SpinTimeCost = 25;
constexpr float ZoomStep = 0.03f;
constexpr float SmallestZoom = 0.6f;
constexpr float QuarterTurn = 90.0f;

bool SlideAllowed(const GameSession& session, const BoardAnimation& anim) {
  return !SlideRunning(anim) && anim.dropOffset == 0 && !session.gameOver &&
         (session.mode != GameMode::Puzzle || session.movesLeft > 0);
}

// Whether the mode's price of a spin can be paid now; the puzzle mode pays
// its move here, at the click.
bool PayToStartSpin(GameSession& session) {
  switch (session.mode) {
    // Needs more than 25 units, so the floor StartSpin sets (timeLeft - 25) is at least 1.
    case GameMode::TimeAttack: return session.timeLeft > SpinTimeCost;
    // Needs at least 10 points, the most the score floor lets ChargeSpin take.
    case GameMode::TopScore: return session.score > SpinScoreCost - 1;
    case GameMode::Puzzle:
      if (session.movesLeft <= 0) return false;
      --session.movesLeft;
      return true;
    case GameMode::None: return false;
  }
  return false;
}

void ZoomForAngle(BoardAnimation& anim) {
  // Shrinks over the first 15 degrees and grows back over the last 15.
  const float turned = anim.spin == SpinKind::Clockwise ? -anim.spinAngle : anim.spinAngle;
  // The angle is read before SpinStep adds its degree. At angles 0..14 the zoom drops by 0.03
  // fifteen times (1.0 to 0.55, clamped to 0.6). At 76..89 it rises fourteen times up to the 1.0
  // cap.
  if (turned < 15.0f) anim.boardZoom -= ZoomStep;
  if (turned > 75.0f) anim.boardZoom += ZoomStep;
  if (anim.boardZoom < SmallestZoom) anim.boardZoom = SmallestZoom;
  if (anim.boardZoom > 1.0f) anim.boardZoom = 1.0f;
}

// One unit of the spin's price per (6 - speed) x 25 ms, within its floors.
void ChargeSpin(GameSession& session, BoardAnimation& anim, uint32_t now) {
  // Speed 1 gives 125 ms and speed 5 gives 25 ms. The timer is anim.animTimer, stamped again at
  // each charge.
  const uint32_t period = static_cast<uint32_t>((6 - session.speed) * 25);
  if (session.mode == GameMode::TopScore && now - anim.animTimer > period) {
    --session.score;
    anim.animTimer = now;
  }
  if (session.score < 0) session.score = 0;
  // The floor set at StartSpin caps what a top-score spin costs at 10 points, however long it
  // runs.
  if (session.score < anim.scoreFloor) session.score = anim.scoreFloor;
  if (session.mode == GameMode::TimeAttack && now - anim.animTimer > period) {
    --session.timeLeft;
    anim.animTimer = now;
  }
  if (session.timeLeft < anim.timeFloor) session.timeLeft = anim.timeFloor;
}

}  // namespace

bool StartSlide(Board& board, GameSession& session, BoardAnimation& anim, int row, SlideDirection direction,
                uint32_t now) {
  if (row < 0 || row >= BoardSize || !SlideAllowed(session, anim)) return false;
  anim.animStep = 0;
  if (session.mode == GameMode::Puzzle) --session.movesLeft;
  anim.animTimer = now;
  if (direction == SlideDirection::Left) {
    anim.slideLeftRow = static_cast<int16_t>(row);
    SlideRowLeft(board, row);
  } else {
    anim.slideRightRow = static_cast<int16_t>(row);
    SlideRowRight(board, row);
  }
  if (session.mode == GameMode::TopScore) --session.score;
  if (session.score < 0) session.score = 0;
  return true;
}

SpinStart StartSpin(GameSession& session, BoardAnimation& anim, SpinKind kind) {
  if (session.gameOver) return SpinStart::Ignored;
  // These are taken before the refusal checks, so a refused press still overwrites both floors.
  anim.scoreFloor = static_cast<int16_t>(session.score - SpinScoreCost);
  anim.timeFloor = static_cast<int16_t>(session.timeLeft - SpinTimeCost);
  if (anim.dropOffset != 0 || !PayToStartSpin(session)) return SpinStart::Refused;
  anim.spin = kind;
  anim.boardZoom = 1.0f;
  anim.spinAngle = 0.0f;
  return SpinStart::Started;
}

void SpinStep(Board& board, MarkGrid& marks, GameSession& session, BoardAnimation& anim, uint32_t now) {
  if (anim.spin == SpinKind::None) return;
  const bool clockwise = anim.spin == SpinKind::Clockwise;
  ZoomForAngle(anim);
  anim.spinAngle += clockwise ? -1.0f : 1.0f;
  ChargeSpin(session, anim, now);
  // Steps of exactly 1.0 keep the float angle a whole number, so it meets ±90 exactly after 90
  // frames.
  if (anim.spinAngle == (clockwise ? -QuarterTurn : QuarterTurn)) {
    RotateBoard(board, marks, anim.spin);
    anim.spin = SpinKind::None;
    anim.spinAngle = 0.0f;
  }
}
