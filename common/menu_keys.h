// The keys that move and press a menu's focus, shared by the launcher's
// window and its no-driver page (the game reads its own, larger set).
#pragma once

struct MenuKeys {
  int step = 0;        // +1: Down, Right, Tab; -1: Up, Left, Shift+Tab; 0: none
  bool press = false;  // Enter (also the keypad's and a gamepad's A) or Space
};

// One look at each key: a key counts once per press, however long it is held.
MenuKeys ReadMenuKeys();

// The entry `step` places from `from` in a round of `count` entries
// (0 .. count - 1); from a position outside the round (nothing focused yet)
// the first entry for a step forward and the last one for a step back.
int StepRound(int from, int step, int count);
