#include "game/app/menu_screens.h"

void DrawSplashScreen() {}
void DrawMainMenuScreen() {}
void DrawModeSelectScreen() {}
