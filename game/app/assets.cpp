#include "game/app/assets.h"

bool EnterScreen() { return true; }
bool LoadSlotImage(int, const char*) { return false; }
void DrawSlotImage(int, int, int, int) {}
void ReleaseImages() {}
void LoadSounds() {}
void ReleaseSounds() {}
const char* EffectFile(Effect) { return ""; }
