#include "platform/key_map.h"

#include <SDL_keyboard.h>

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
  if (keyId < KeyId::LetterA || keyId > KeyId::LetterZ) return SDL_SCANCODE_UNKNOWN;
  // A letter is the key that types it in the player's keyboard layout (a
  // name typed on a French keyboard gets the letters printed on its keys),
  // or the key in its place on a US keyboard when no key types it.
  const int letter = keyId - KeyId::LetterA;
  const SDL_Scancode typed = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(SDLK_a + letter));
  if (typed != SDL_SCANCODE_UNKNOWN) return typed;
  return static_cast<SDL_Scancode>(SDL_SCANCODE_A + letter);
}
