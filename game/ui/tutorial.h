// The thirty-second tutorial and the help lines under the board.
#pragma once

#include <cstdint>

bool TutorialRunning();
void StartTutorial(uint32_t now);
void DrawTutorialPage();     // also holds HoverIndex at 0 while it runs
void DrawButtonHelp();
void DrawAreaHelp();
void DrawModeHelp();
