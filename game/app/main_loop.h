#pragma once

// The whole game: start-up, the main loop and shut-down. Returns the exit
// code, always 0.
int RunGame();
