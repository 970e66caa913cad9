// The kit's key ids on the keyboard's physical keys.
#pragma once

#include <SDL_scancode.h>

#include <array>

// The keys that stand for one key id: the first one, and a second one for
// the ids that two keys share (Enter: Return and the keypad's Enter; Shift:
// left and right). SDL_SCANCODE_UNKNOWN where there is none.
struct KeysOfId {
  std::array<SDL_Scancode, 2> scancodes{SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
  bool Has(SDL_Scancode scancode) const {
    return scancode != SDL_SCANCODE_UNKNOWN && (scancodes[0] == scancode || scancodes[1] == scancode);
  }
};

// Both unknown for an id that no key stands for (the gamepad's own ids, or
// an id the kit does not know).
KeysOfId KeysForKeyId(int keyId);
