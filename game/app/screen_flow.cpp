/*
 * Routes each frame's draw and input phases to the handler of the current screen, and carries out
 * every change of screen. Input handlers return a ScreenChange that ChangeScreen acts on. Most
 * changes run the zoom-out, set game.screen and then call EnterScreen. EnterScreen empties the old
 * screen's pictures, buttons and music before the new screen loads its own. The splash is the
 * exception: its draw phase returns the change itself, and its input phase does nothing.
 */
#include "game/app/screen_flow.h"

#include "game/screens/main_menu_screen.h"
#include "game/screens/mode_select_screen.h"
#include "game/screens/playing_screen.h"
#include "game/screens/splash_screen.h"
#include "game/screens/zoom_out_transition.h"

namespace {

// The entry is stamped with the clock as read after ZoomOutTransition returns, so the new screen's
// timers start after the transition has ended.
void EnterAfterZoomOut(GameState& game, ScreenState next, bool leavingGame = false) {
  ZoomOutTransition(game.display.get(), game.effects, leavingGame);
  game.screen = next;
  EnterScreen(game, KClock::Milliseconds());
}

}  // namespace

// The press flag is left false, so a draw-phase handler can read the pointer and the time but
// never sees a click.
FrameInput ReadPointerAndClock() {
  return {false, static_cast<int16_t>(KControls::MouseX()), static_cast<int16_t>(KControls::MouseY()),
          KClock::Milliseconds()};
}

void DrawScreen(GameState& game, const FrameInput& frame) {
  switch (game.screen) {
    case ScreenState::MainMenu:
      MainMenuFrame(game, frame);
      break;
    case ScreenState::ModeSelect:
      ModeSelectFrame(game, frame);
      break;
    case ScreenState::Playing:
      PlayFrameBoard(game, frame);
      break;
    case ScreenState::Splash:
      // A change away from the splash starts here, from the draw phase: RunSplash hands back a
      // ScreenChange that ChangeScreen acts on.
      ChangeScreen(game, RunSplash(game));
      break;
  }
}

void HandleInput(GameState& game) {
  if (game.tutorial.running) return;
  const FrameInput input = ReadFrameInput();
  if (FollowPointer(game.buttons, input)) PlayCue(game.effects, Cue::ButtonHovered);
  switch (game.screen) {
    case ScreenState::MainMenu:
      ChangeScreen(game, HandleMainMenuInput(game, input));
      break;
    case ScreenState::ModeSelect:
      ChangeScreen(game, HandleModeSelectInput(game, input));
      break;
    case ScreenState::Playing:
      ChangeScreen(game, HandlePlayingInput(game, input));
      break;
    case ScreenState::Splash:
      break;
  }
}

void EnterScreen(GameState& game, uint32_t now) {
  // Emptying comes before the switch, so each Enter function starts from empty slots, hot spots
  // and music, with only the menu font's picture kept.
  ReleaseScreenImages(game.images);
  ClearHotSpots(game.buttons);
  ReleaseMusic(game.music);
  switch (game.screen) {
    case ScreenState::MainMenu:
      EnterMainMenu(game, now);
      break;
    case ScreenState::ModeSelect:
      EnterModeSelect(game);
      break;
    case ScreenState::Playing:
      EnterPlaying(game);
      break;
    case ScreenState::Splash:
      EnterSplash(game);
      break;
  }
}

void ChangeScreen(GameState& game, ScreenChange change) {
  switch (change) {
    case ScreenChange::None:
      break;
    case ScreenChange::SplashDone:
      // This is the only change to another screen that runs no zoom-out.
      game.screen = ScreenState::MainMenu;
      EnterScreen(game, KClock::Milliseconds());
      break;
    case ScreenChange::ToModeSelect:
      EnterAfterZoomOut(game, ScreenState::ModeSelect);
      break;
    case ScreenChange::ToPlaying:
      EnterAfterZoomOut(game, ScreenState::Playing);
      break;
    case ScreenChange::ToMainMenu:
      EnterAfterZoomOut(game, ScreenState::MainMenu);
      break;
    case ScreenChange::LeaveGame:
      // Only this case resets the view before the zoom-out, and only this case passes `true` as
      // leavingGame.
      if (game.display) game.display->ResetView();
      EnterAfterZoomOut(game, ScreenState::MainMenu, true);
      break;
    case ScreenChange::Quit:
      ZoomOutTransition(game.display.get(), game.effects);
      // No screen is entered; the run ends wherever QuitRequested is read.
      game.QuitRequested = true;
      break;
    case ScreenChange::QuitAndViewScores:
      ZoomOutTransition(game.display.get(), game.effects);
      PlayCue(game.effects, Cue::ScoresPageChosen);
      // The window closes at the end of this frame; the page opens after it.
      if (game.display) game.display->Quit();
      game.OpenScoresPageOnExit = true;
      break;
  }
}
