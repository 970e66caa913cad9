// Which screen is on, and the changes of screen a screen can ask for: the
// main loop carries every one of them out in one place.
#pragma once

#include <cstdint>

enum class ScreenState : int16_t { MainMenu = 1, ModeSelect = 2, Playing = 3, Splash = 4 };

enum class ScreenChange {
  None,
  SplashDone,         // the logo has faded out: the main menu, without the zoom-out
  ToModeSelect,       // zoom-out, then the mode-select screen
  ToPlaying,          // zoom-out, then the playing screen (the mode is chosen)
  ToMainMenu,         // zoom-out, then the main menu
  LeaveGame,          // the view reset, the zoom-out with the spin sound, the main menu
  Quit,               // zoom-out, then the main loop ends
  QuitAndViewScores,  // zoom-out, a second click, the window closes, the scores page opens
};
