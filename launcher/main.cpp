/*
 * Starts the launcher and returns its exit code, which is always 0.
 */
#include "launcher/launcher_run.h"

int main() { return RunLauncher(); }
