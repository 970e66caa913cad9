// The change-of-screen effect: the last shown frame shrinks towards the
// centre of the screen and fades out.
#pragma once

#include "game/assets/sounds.h"
#include "platform/kit.h"

// Blocks for its 41 frames. Leaving the game starts the spin sound between
// the grab and the first frame. The scale stays in force until the next
// SetView.
void ZoomOutTransition(KDisplay* display, const SoundEffects& effects, bool leavingGame = false);
