#include "game/ui/tutorial.h"

bool TutorialRunning() { return false; }
void StartTutorial(uint32_t) {}
void DrawTutorialPage() {}
void DrawButtonHelp() {}
void DrawAreaHelp() {}
void DrawModeHelp() {}
