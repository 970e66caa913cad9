// The player's moves on the playing screen: row slides and board spins.
#pragma once

void StartSlide(int hotSpot);  // 8..16 left, 17..25 right
void StartSpin(int hotSpot);   // 6 counter-clockwise, 7 clockwise
void SpinStep();
