#include "game/screens/splash_screen.h"

#include "game/layout/screen_layout.h"

namespace {

constexpr float FadeStep = 0.025f;
constexpr uint32_t LogoFrameWait = 25;
constexpr uint32_t LogoHold = 1000;

// One frame of the opening logo on white, at the given opacity.
void DrawLogoFrame(GameState& game, float alpha) {
  KClock::Wait(LogoFrameWait, true);
  KGraphic::FillRect(0, 0, Layout::ScreenWidth, Layout::ScreenHeight, 1, 1, 1, 1);
  if (KGraphic* logo = SlotImage(game.images, Layout::Slot::Logo)) {
    const Layout::Piece& piece = Layout::Splash::Logo;
    logo->DrawRegionFx(piece.source.x1, piece.source.y1, piece.source.x2, piece.source.y2, piece.x, piece.y, 0,
                       1.0f, alpha);
  }
  if (game.display) game.display->Flip(true);
}

}  // namespace

void EnterSplash(GameState& game) { LoadSlotImage(game.images, Layout::Slot::Logo, "gfx\\logo.jpg"); }

ScreenChange RunSplash(GameState& game) {
  // Fade in on white, hold a second, fade out, in single precision. A
  // program asked to end (a signal) cuts it short.
  float alpha = 0.0f;
  while (alpha <= 1.0f && !KitStopRequested()) {
    DrawLogoFrame(game, alpha);
    alpha = alpha + FadeStep;
  }
  KClock::Wait(LogoHold, true);
  while (alpha > 0.0f && !KitStopRequested()) {
    DrawLogoFrame(game, alpha);
    alpha = alpha - FadeStep;
  }
  return ScreenChange::SplashDone;
}
