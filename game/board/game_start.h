// Starting a game, restarting it and choosing the mode.
#pragma once

void StartGame();
void RequestRestart();
void ChooseMode(int mode);
