#include "platform/key_map.h"

#include "platform/kit.h"

SDL_Scancode ScancodeForKeyId(int keyId) {
  switch (keyId) {
    case KeyId::Space:
      return SDL_SCANCODE_SPACE;
    case KeyId::Enter:
      return SDL_SCANCODE_RETURN;
    case KeyId::Backspace:
      return SDL_SCANCODE_BACKSPACE;
    case KeyId::Escape:
      return SDL_SCANCODE_ESCAPE;
    default:
      break;
  }
  // SDL numbers the letters A to Z one after the other, as the kit does.
  if (keyId >= KeyId::LetterA && keyId <= KeyId::LetterZ)
    return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (keyId - KeyId::LetterA));
  return SDL_SCANCODE_UNKNOWN;
}
