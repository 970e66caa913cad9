// The opening logo, the main menu and the mode-select screen.
#pragma once

void DrawSplashScreen();      // blocking fade, ends by entering the main menu
void DrawMainMenuScreen();
void DrawModeSelectScreen();
