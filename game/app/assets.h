// Pictures, music and sound effects of the screens.
#pragma once

#include "game/app/game_state.h"

// Swaps the assets for the current screen; always true.
bool EnterScreen();
// Loads a picture (relative name such as "gfx\\play2.tga") into a slot.
bool LoadSlotImage(int slot, const char* path);
// The whole picture of a slot at (x, y): mode 1 opaque, 2 blended.
void DrawSlotImage(int slot, int x, int y, int mode);
void ReleaseImages();
void LoadSounds();
void ReleaseSounds();
// Stops and releases the screen's music (shut-down; EnterScreen does its own).
void ReleaseMusicSlots();
// Slot 7 refers to MenuFont's picture without owning it: set at start-up and
// on entering the playing screen, cleared at shut-down before the font goes.
void SetMenuFontSlot();
void ClearMenuFontSlot();
// The file of an effect, e.g. "snd\\click.ogg".
const char* EffectFile(Effect effect);
