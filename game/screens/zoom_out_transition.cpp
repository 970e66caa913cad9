#include "game/screens/zoom_out_transition.h"

#include <memory>

#include "game/layout/screen_layout.h"

void ZoomOutTransition(KDisplay* display, const SoundEffects& effects, bool leavingGame) {
  auto lastFrame = std::make_unique<KGraphic>();
  lastFrame->GrabScreen();
  if (leavingGame) PlayCue(effects, Cue::LeavingGame);
  // The last frame shrinks towards the centre and fades out together: 41
  // frames from zoom 1.0 down to just above 0, in single precision; cut
  // short when the program is asked to end (a signal).
  for (float z = 1.0f; z > 0.0f && !KitStopRequested(); z = z - 0.025f) {
    KClock::Wait(15, true);
    if (display) display->SetView(0, 0, 0, z, true);
    lastFrame->DrawRegionFx(0, 0, Layout::ScreenWidth, Layout::ScreenHeight, 0, 0, 0, 1.0f, z);
    if (display) display->Flip(true);
  }
}
