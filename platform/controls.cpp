#include <SDL.h>

#include "platform/key_map.h"
#include "platform/kit_internal.h"

namespace {

// How long the waits sleep between looks at the keyboard.
constexpr Uint32 kKeyPollMs = 5;

}  // namespace

int KControls::MouseX() {
  int x = 0;
  int y = 0;
  kit::PointerInLogicalPixels(x, y);
  return x;
}

int KControls::MouseY() {
  int x = 0;
  int y = 0;
  kit::PointerInLogicalPixels(x, y);
  return y;
}

// SDL keeps the button's state from the window's events, so a release that
// happened while no window of ours existed (the launcher closes its probe
// window on the press that leaves the driver page) would leave the button
// "held" for good, and the next hot spot under the pointer would act. The
// button counts as held only while the system also reports it down.
bool KControls::MouseDown() {
  const bool seenByWindow = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
  return seenByWindow && (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
}

bool KControls::KeyDown(int keyId) {
  const SDL_Scancode scancode = ScancodeForKeyId(keyId);
  if (scancode == SDL_SCANCODE_UNKNOWN) return false;
  int keyCount = 0;
  const Uint8* keys = SDL_GetKeyboardState(&keyCount);
  return keys && scancode < keyCount && keys[scancode] != 0;
}

void KControls::WaitKeyReleased(int keyId) {
  // SDL learns of the release only from the window's events, so they are
  // processed while waiting; a closed window ends the wait too.
  const KDisplay* display = KDisplay::Current();
  while (KeyDown(keyId) && !(display && display->IsClosed())) {
    kit::ProcessPendingEvents();
    if (KeyDown(keyId)) SDL_Delay(kKeyPollMs);
  }
}

void KControls::HidePointer() { SDL_ShowCursor(SDL_DISABLE); }
