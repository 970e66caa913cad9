/*
 * Draws the playing screen's side panel from the session and options, and applies the panel's part
 * of a frame's move. The draw functions only read. HandleInput writes bar values into options or
 * the session, pushes the volumes out, and then acts on the panel's buttons unless a spin is
 * running.
 */
#include "game/ui/side_panel.h"

#include "common/wait_mouse_release.h"
#include "game/board/game_start.h"
#include "game/layout/screen_layout.h"
#include "game/ui/option_bars.h"
#include "game/ui/pieces.h"

namespace {

using namespace Layout::Playing;

void DrawVolumeBar(const BitmapFont& menuFont, const char* segment, int volume, int y) {
  const int segments = VolumeBarSegments(volume);
  // Draws one glyph per segment, each VolumeSegmentStep further right; volume 50 draws 6 glyphs.
  for (int i = 0; i < segments; ++i) menuFont.DrawText(segment, BarLeft + VolumeSegmentStep * i, y, 0);
}

}  // namespace

namespace SidePanel {

// Panel pieces live in the menu font's picture, beside its glyphs.
void DrawCounterStrip(const BitmapFont& menuFont, const GameSession& session) {
  // The strip pieces are drawn first so that the text lands on top of them.
  for (const Layout::Piece& piece : CounterStrip) DrawPiece(menuFont.Image(), piece);
  if (session.gameOver) {
    // Game over is checked first and wins over either counter.
    menuFont.DrawTextCentred("GAME OVER", 155, 640, 29, 0);
  } else if (session.mode == GameMode::Puzzle) {
    // The trailing spaces keep the centred label clear of the number drawn separately in 420 to
    // 500.
    menuFont.DrawTextCentred("MOVES LEFT    ", 115, 640, 29, 0);
    menuFont.DrawNumberCentred(session.movesLeft, 420, 500, 29, 0);
  } else {
    menuFont.DrawTextCentred("BALLS LEFT    ", 115, 640, 29, 0);
    menuFont.DrawNumberCentred(session.ballsLeft, 420, 500, 29, 0);
  }
}

void DrawOptionsBlock(const BitmapFont& menuFont, const BitmapFont& panelFont, const GameOptions& options,
                      int speed) {
  panelFont.DrawTextCentred("OPTIONS", 0, 148, 113, 0);
  DrawVolumeBar(menuFont, "#", options.sfxVolume, EffectsBarY);
  panelFont.DrawTextCentred("SFX VOLUME", 0, 148, 175, 0);
  DrawVolumeBar(menuFont, "@", options.musicVolume, MusicBarY);
  panelFont.DrawTextCentred("MUSIC VOLUME", 0, 148, 225, 0);
  // The speed bar is one picture region chosen by the speed, not a row of glyphs.
  DrawRegionAt(menuFont.Image(), SpeedBar(speed), BarLeft, SpeedBarY);
  panelFont.DrawTextCentred("GAME SPEED", 0, 148, 275, 0);
}

void DrawModeBlock(const BitmapFont& menuFont, const GameSession& session) {
  switch (session.mode) {
    case GameMode::TimeAttack:
      DrawRegionAt(menuFont.Image(), TimeAttackBlock, ModeBlockX, ModeBlockY);
      menuFont.DrawTextCentred(FormatClock(session.timeLeft).c_str(), 0, 150, 74, 0);
      break;
    case GameMode::TopScore:
      DrawRegionAt(menuFont.Image(), TopScoreBlock, ModeBlockX, ModeBlockY);
      // The stored score is shown times ten, so 37 displays as 370.
      menuFont.DrawNumberCentred(session.score * 10, 0, 150, 74, 0);
      break;
    case GameMode::Puzzle:
      DrawRegionAt(menuFont.Image(), PuzzleBlock, ModeBlockX, ModeBlockY);
      menuFont.DrawNumberCentred(session.level, 0, 150, 74, 0);
      break;
    case GameMode::None:
      break;
  }
}

bool HandleInput(const PlayingMove& move, uint32_t now, const BoardAnimation& anim, GameOptions& options,
                 GameSession& session, TutorialState& tutorial, const SoundEffects& effects) {
  using Kind = PlayingMove::Kind;
  // Bar moves are applied before the spin check, so the bars still respond while a spin runs.
  if (move.kind == Kind::SetBar) SetOptionBar(move.bar, move.amount, options, session);
  if (move.kind == Kind::StepBar)
    SetOptionBar(move.bar, OptionBarStepped(move.bar, move.amount, options, session), options, session);
  // Runs on every call whatever the move, so the playing volumes follow the options.
  ApplyVolumes(options);

  // While any spin runs, the button moves are dropped, including quit.
  if (anim.spin != SpinKind::None) return false;
  switch (move.kind) {
    case Kind::ShowTutorial:
      PlayCue(effects, Cue::ButtonPressed);
      // The tutorial's clock starts at the frame's now, not at the moment the button is released.
      StartTutorial(tutorial, now);
      WaitMouseRelease();
      PlayCue(effects, Cue::TutorialReleased);
      return false;
    case Kind::Restart:
      RequestRestart(session);
      PlayCue(effects, Cue::RestartPressed);
      WaitMouseRelease();
      return false;
    case Kind::QuitToMenu:
      PlayCue(effects, Cue::ButtonPressed);
      // Returns without waiting for the release; the caller's change of screen ends the frame's
      // input.
      return true;
    // Slides, spins, bar moves and None all end here.
    default:
      return false;
  }
}

}  // namespace SidePanel
