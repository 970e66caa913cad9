// The opening logo, the main menu and the mode-select screen.
#pragma once

void DrawSplashScreen();      // blocking fade, ends by entering the main menu
void DrawMainMenuScreen();
void DrawModeSelectScreen();

// The main menu's credit line of phases 1 to 3 (studio, author, rights); null
// for the other phases, which show the kit's logo or nothing.
const char* CreditLine(int phase);
