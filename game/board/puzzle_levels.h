// Puzzle level files and the closing "WELL DONE" screen.
#pragma once

void LoadPuzzleLevel();
void ShowPuzzleComplete();
