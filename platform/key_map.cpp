#include "platform/key_map.h"

#include <SDL_keyboard.h>

#include "platform/kit.h"

namespace {

KeysOfId Keys(SDL_Scancode first, SDL_Scancode second = SDL_SCANCODE_UNKNOWN) {
  KeysOfId keys;
  keys.scancodes = {first, second};
  return keys;
}

// A letter is the key that types it in the player's keyboard layout (a name
// typed on a French keyboard gets the letters printed on its keys), or the
// key in its place on a US keyboard when no key types it.
SDL_Scancode LetterKey(int letter) {
  const SDL_Scancode typed = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(SDLK_a + letter));
  if (typed != SDL_SCANCODE_UNKNOWN) return typed;
  return static_cast<SDL_Scancode>(SDL_SCANCODE_A + letter);
}

}  // namespace

KeysOfId KeysForKeyId(int keyId) {
  switch (keyId) {
    case KeyId::Space:
      return Keys(SDL_SCANCODE_SPACE);
    case KeyId::Enter:
      return Keys(SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER);
    case KeyId::Backspace:
      return Keys(SDL_SCANCODE_BACKSPACE);
    case KeyId::Escape:
      return Keys(SDL_SCANCODE_ESCAPE);
    case KeyId::Up:
      return Keys(SDL_SCANCODE_UP);
    case KeyId::Down:
      return Keys(SDL_SCANCODE_DOWN);
    case KeyId::Left:
      return Keys(SDL_SCANCODE_LEFT);
    case KeyId::Right:
      return Keys(SDL_SCANCODE_RIGHT);
    case KeyId::Tab:
      return Keys(SDL_SCANCODE_TAB);
    case KeyId::Shift:
      return Keys(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
    case KeyId::PageUp:
      return Keys(SDL_SCANCODE_PAGEUP);
    case KeyId::PageDown:
      return Keys(SDL_SCANCODE_PAGEDOWN);
    default:
      break;
  }
  if (keyId < KeyId::LetterA || keyId > KeyId::LetterZ) return KeysOfId{};
  return Keys(LetterKey(keyId - KeyId::LetterA));
}
