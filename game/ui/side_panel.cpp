#include "game/ui/side_panel.h"


#include "common/wait_mouse_release.h"
#include "game/app/game_state.h"
#include "game/layout/screen_layout.h"
#include "game/app/screen_flow.h"
#include "game/app/sound_cues.h"
#include "game/board/game_start.h"
#include "game/ui/option_bars.h"
#include "game/ui/tutorial.h"
#include "platform/kit.h"

namespace {

namespace Button = Layout::Playing;
using Layout::Piece;

constexpr uint32_t ClockTickPeriod = 1000;

// Panel pieces live in the menu font's picture, beside its glyphs.
void DrawPanelPiece(const Layout::Rect& source, int x, int y) {
  if (KGraphic* picture = Game().MenuFont.Image())
    picture->DrawRegion(source.x1, source.y1, source.x2, source.y2, x, y);
}

void DrawCounterStrip() {
  for (const Piece& piece : Layout::Playing::CounterStrip) DrawPanelPiece(piece.source, piece.x, piece.y);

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
  using namespace Layout::Playing;
  const int segments = VolumeBarSegments(volume);
  for (int i = 0; i < segments; ++i)
    Game().MenuFont.DrawText(segment, BarLeft + VolumeSegmentStep * i, y, 0);
}

void DrawOptionsBlock() {
  const BitmapFont& label = Game().PanelFont;
  const GameOptions& options = Game().options;
  label.DrawTextCentred("OPTIONS", 0, 148, 113, 0);
  DrawVolumeBar("#", options.sfxVolume, Layout::Playing::EffectsBarY);
  label.DrawTextCentred("SFX VOLUME", 0, 148, 175, 0);
  DrawVolumeBar("@", options.musicVolume, Layout::Playing::MusicBarY);
  label.DrawTextCentred("MUSIC VOLUME", 0, 148, 225, 0);
  DrawPanelPiece(Layout::Playing::SpeedBar(Game().session.speed), Layout::Playing::BarLeft,
                 Layout::Playing::SpeedBarY);
  label.DrawTextCentred("GAME SPEED", 0, 148, 275, 0);
}

void DrawModeBlock() {
  const GameSession& session = Game().session;
  const BitmapFont& font = Game().MenuFont;
  switch (session.mode) {
    case GameMode::TimeAttack:
      DrawPanelPiece(Layout::Playing::TimeAttackBlock, Layout::Playing::ModeBlockX, Layout::Playing::ModeBlockY);
      font.DrawTextCentred(FormatClock(session.timeLeft).c_str(), 0, 150, 74, 0);
      break;
    case GameMode::TopScore:
      DrawPanelPiece(Layout::Playing::TopScoreBlock, Layout::Playing::ModeBlockX, Layout::Playing::ModeBlockY);
      font.DrawNumberCentred(session.score * 10, 0, 150, 74, 0);
      break;
    case GameMode::Puzzle:
      DrawPanelPiece(Layout::Playing::PuzzleBlock, Layout::Playing::ModeBlockX, Layout::Playing::ModeBlockY);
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
