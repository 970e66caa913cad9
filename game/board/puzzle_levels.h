// Puzzle level files and the closing "WELL DONE" screen.
#pragma once

void LoadPuzzleLevel();
void ShowPuzzleComplete();

// True while the current puzzle level is one whose file could not be read:
// the game is over on it and its empty board does not count as cleared.
bool PuzzleLevelUnreadable();
