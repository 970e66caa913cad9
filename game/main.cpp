/*
 * Starts the game by running its main loop and returns that loop's result as the exit code.
 */
#include "game/app/main_loop.h"

int main() { return RunGame(); }
