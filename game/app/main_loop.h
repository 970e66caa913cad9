// The whole game: start-up, the main loop and shut-down.
#pragma once

#include <string>

// Start-up, the main loop and shut-down. Returns the exit code, always 0.
int RunGame();

// The three phases of RunGame, apart so that frames can be run one at a time.
// StartUpGame: kit, window, assets, fonts, sounds, random generator and
// pointers; false when the game must end before any frame (no window, or a
// pointer picture missing).
bool StartUpGame();
// One turn of the main loop; false once the loop is left.
bool RunOneFrame();
// Releases everything start-up made (whatever part of it was reached), closes
// the window, opens the online scores page when the player chose it, and
// stops the kit.
void ShutDownGame();

// The title of the game's window.
inline constexpr const char* WindowTitle = "ROTARIX - a puzzle game";
// The online high-score page, http://<ScoreServiceHost>/highscores/rotarix/.
std::string ScoresPageAddress();
