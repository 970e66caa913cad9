// The kit's key ids on the keyboard's physical keys.
#pragma once

#include <SDL_scancode.h>

// SDL_SCANCODE_UNKNOWN for an id the kit does not know.
SDL_Scancode ScancodeForKeyId(int keyId);
