#include "game/ui/side_panel.h"


#include "common/wait_mouse_release.h"
#include "game/app/game_state.h"
#include "game/app/screen_flow.h"
#include "game/app/sound_cues.h"
#include "game/board/game_start.h"
#include "game/ui/option_bars.h"
#include "game/ui/tutorial.h"
#include "platform/kit.h"

namespace {

namespace Button {
constexpr int Tutorial = 1;
constexpr int Restart = 2;
constexpr int QuitToMenu = 3;
}  // namespace Button

constexpr uint32_t ClockTickPeriod = 1000;

// Panel pieces live in the menu font's picture, beside its glyphs.
void DrawPanelPiece(float sx1, float sy1, float sx2, float sy2, float x, float y) {
  if (KGraphic* picture = Game().MenuFont.Image()) picture->DrawRegion(sx1, sy1, sx2, sy2, x, y);
}

void DrawCounterStrip() {
  DrawPanelPiece(26, 199, 123, 224, 298, 25);
  DrawPanelPiece(26, 199, 123, 224, 394, 25);
  DrawPanelPiece(11, 199, 25, 224, 285, 25);
  DrawPanelPiece(123, 199, 139, 224, 490, 25);

  const GameSession& session = Game().session;
  const BitmapFont& font = Game().MenuFont;
  if (session.gameOver) {
    font.DrawTextCentred("GAME OVER", 155, 640, 29, 0);
  } else if (session.mode == GameMode::Puzzle) {
    font.DrawTextCentred("MOVES LEFT    ", 115, 640, 29, 0);
    font.DrawNumberCentred(session.movesLeft, 420, 500, 29, 0);
  } else {
    font.DrawTextCentred("BALLS LEFT    ", 115, 640, 29, 0);
    font.DrawNumberCentred(session.ballsLeft, 420, 500, 29, 0);
  }
}

void DrawVolumeBar(const char* segment, int volume, int y) {
  const int segments = VolumeBarSegments(volume);
  for (int i = 0; i < segments; ++i) Game().MenuFont.DrawText(segment, 25 + 10 * i, y, 0);
}

void DrawOptionsBlock() {
  const BitmapFont& label = Game().PanelFont;
  const GameOptions& options = Game().options;
  label.DrawTextCentred("OPTIONS", 0, 148, 113, 0);
  DrawVolumeBar("#", options.sfxVolume, 150);
  label.DrawTextCentred("SFX VOLUME", 0, 148, 175, 0);
  DrawVolumeBar("@", options.musicVolume, 200);
  label.DrawTextCentred("MUSIC VOLUME", 0, 148, 225, 0);
  DrawPanelPiece(205, 20, 210 + 18 * Game().session.speed, 38, 25, 250);
  label.DrawTextCentred("GAME SPEED", 0, 148, 275, 0);
}

void DrawModeBlock() {
  const GameSession& session = Game().session;
  const BitmapFont& font = Game().MenuFont;
  switch (session.mode) {
    case GameMode::TimeAttack:
      DrawPanelPiece(1, 87, 151, 192, 0, 0);
      font.DrawTextCentred(FormatClock(session.timeLeft).c_str(), 0, 150, 74, 0);
      break;
    case GameMode::TopScore:
      DrawPanelPiece(152, 87, 302, 192, 0, 0);
      font.DrawNumberCentred(session.score * 10, 0, 150, 74, 0);
      break;
    case GameMode::Puzzle:
      DrawPanelPiece(303, 87, 453, 192, 0, 0);
      font.DrawNumberCentred(session.level, 0, 150, 74, 0);
      break;
    case GameMode::None:
      break;
  }
}

// One second off the time-attack clock at most per frame; the new reference
// is the moment of the tick, so time without frames counts one second only.
void TickClock() {
  GameSession& session = Game().session;
  if (session.mode != GameMode::TimeAttack || session.gameOver) return;
  const uint32_t now = KClock::Milliseconds();
  if (now - Game().lastClockTick > ClockTickPeriod) {
    session.timeLeft -= 1;
    Game().lastClockTick = now;
  }
}

void TakePointerForHelp() {
  Game().helpPointerX = static_cast<int16_t>(KControls::MouseX());
  Game().helpPointerY = static_cast<int16_t>(KControls::MouseY());
}

void PressButton(int hotSpot) {
  switch (hotSpot) {
    case Button::Tutorial:
      PlayCue(Cue::ButtonPressed);
      StartTutorial(KClock::Milliseconds());
      WaitMouseRelease();
      PlayCue(Cue::TutorialReleased);
      break;
    case Button::Restart:
      RequestRestart();
      PlayCue(Cue::RestartPressed);
      WaitMouseRelease();
      break;
    case Button::QuitToMenu:
      PlayCue(Cue::ButtonPressed);
      LeaveGameForMainMenu();
      break;
    default:
      break;
  }
}

}  // namespace

void SidePanel::Draw() {
  DrawTutorialPage();
  DrawCounterStrip();
  DrawOptionsBlock();
  DrawButtonHelp();
  if (!TutorialRunning()) TakePointerForHelp();
  DrawAreaHelp();
  DrawModeBlock();
  TickClock();
  DrawModeHelp();
}

void SidePanel::HandleInput() {
  GameState& game = Game();
  const FrameInput& input = game.input;
  if (input.pressed) ApplyOptionBars(input.x, input.y, game.options, game.session);
  KSample::SetGlobalVolumes(game.options.musicVolume, game.options.sfxVolume);

  if (input.pressed && game.HoverIndex > 0 && game.anim.spin == SpinKind::None)
    PressButton(game.HoverIndex);
}
