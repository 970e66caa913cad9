#include "game/app/main_loop.h"

// Placeholder: start-up, main loop and shut-down come with the application.
int RunGame() { return 0; }
