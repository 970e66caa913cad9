#include "game/board/moves.h"

#include "common/wait_mouse_release.h"
#include "game/app/game_state.h"
#include "game/app/sound_cues.h"
#include "game/board/rules/rotation.h"
#include "game/layout/screen_layout.h"
#include "game/board/rules/slide.h"
#include "platform/kit.h"

namespace {

using Layout::Playing::FirstLeftArrow;
using Layout::Playing::FirstRightArrow;
constexpr int SpinCounterClockwiseButton = Layout::Playing::SpinCounterClockwise;
constexpr int SpinClockwiseButton = Layout::Playing::SpinClockwise;
constexpr int16_t SpinScoreCost = 10;
constexpr int16_t SpinTimeCost = 25;
constexpr float ZoomStep = 0.03f;
constexpr float SmallestZoom = 0.6f;
constexpr float QuarterTurn = 90.0f;

bool SlideAllowed() {
  const GameState& game = Game();
  return game.anim.slideLeftRow < 0 && game.anim.slideRightRow < 0 && game.anim.dropOffset == 0 &&
         !game.session.gameOver &&
         (game.session.mode != GameMode::Puzzle || game.session.movesLeft > 0);
}

// The mode's price of a spin can be paid now; the puzzle mode pays at once.
bool SpinAffordable(GameSession& session) {
  switch (session.mode) {
    case GameMode::TimeAttack: return session.timeLeft > SpinTimeCost;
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
  if (turned < 15.0f) anim.boardZoom -= ZoomStep;
  if (turned > 75.0f) anim.boardZoom += ZoomStep;
  if (anim.boardZoom < SmallestZoom) anim.boardZoom = SmallestZoom;
  if (anim.boardZoom > 1.0f) anim.boardZoom = 1.0f;
}

// One unit of the spin's price per (6 - speed) x 25 ms, within its floors.
void ChargeSpin(GameSession& session, BoardAnimation& anim) {
  const uint32_t period = static_cast<uint32_t>((6 - session.speed) * 25);
  if (session.mode == GameMode::TopScore && KClock::Milliseconds() - anim.animTimer > period) {
    --session.score;
    anim.animTimer = KClock::Milliseconds();
  }
  if (session.score < 0) session.score = 0;
  if (session.score < anim.scoreFloor) session.score = anim.scoreFloor;
  if (session.mode == GameMode::TimeAttack && KClock::Milliseconds() - anim.animTimer > period) {
    --session.timeLeft;
    anim.animTimer = KClock::Milliseconds();
  }
  if (session.timeLeft < anim.timeFloor) session.timeLeft = anim.timeFloor;
}

}  // namespace

void StartSlide(int hotSpot) {
  const bool left = hotSpot >= FirstLeftArrow && hotSpot < FirstLeftArrow + BoardSize;
  const bool right = hotSpot >= FirstRightArrow && hotSpot < FirstRightArrow + BoardSize;
  if ((!left && !right) || !SlideAllowed()) return;  // refused without waiting

  GameState& game = Game();
  GameSession& session = game.session;
  BoardAnimation& anim = game.anim;
  const int row = left ? hotSpot - FirstLeftArrow : hotSpot - FirstRightArrow;

  PlayCue(Cue::RowSlid);
  anim.animStep = 0;
  if (session.mode == GameMode::Puzzle) --session.movesLeft;
  anim.animTimer = KClock::Milliseconds();
  if (left) {
    anim.slideLeftRow = static_cast<int16_t>(row);
    SlideRowLeft(game.board, row);
  } else {
    anim.slideRightRow = static_cast<int16_t>(row);
    SlideRowRight(game.board, row);
  }
  if (session.mode == GameMode::TopScore) --session.score;
  if (session.score < 0) session.score = 0;
  WaitMouseRelease();
}

void StartSpin(int hotSpot) {
  if (hotSpot != SpinCounterClockwiseButton && hotSpot != SpinClockwiseButton) return;
  GameState& game = Game();
  GameSession& session = game.session;
  BoardAnimation& anim = game.anim;
  if (session.gameOver) return;

  anim.scoreFloor = static_cast<int16_t>(session.score - SpinScoreCost);
  anim.timeFloor = static_cast<int16_t>(session.timeLeft - SpinTimeCost);
  if (anim.dropOffset == 0 && SpinAffordable(session)) {
    anim.spin = hotSpot == SpinCounterClockwiseButton ? SpinKind::CounterClockwise : SpinKind::Clockwise;
    anim.boardZoom = 1.0f;
    anim.spinAngle = 0.0f;
    PlayCue(Cue::SpinAccepted);
  }
  WaitMouseRelease();
}

void SpinStep() {
  GameState& game = Game();
  BoardAnimation& anim = game.anim;
  if (anim.spin == SpinKind::None) return;
  const bool clockwise = anim.spin == SpinKind::Clockwise;

  ZoomForAngle(anim);
  anim.spinAngle += clockwise ? -1.0f : 1.0f;
  ChargeSpin(game.session, anim);
  if (anim.spinAngle == (clockwise ? -QuarterTurn : QuarterTurn)) {
    RotateBoard(game.board, game.marks, anim.spin);
    anim.spin = SpinKind::None;
    anim.spinAngle = 0.0f;
  }
}
