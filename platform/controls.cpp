#include <SDL.h>

#include <optional>

#include "platform/game_controllers.h"
#include "platform/input_latch.h"
#include "platform/key_map.h"
#include "platform/kit_internal.h"

namespace {

// How long the waits sleep between looks at the keyboard.
constexpr Uint32 kKeyPollMs = 5;

// The left button and the presses, as the kit keeps them (kit::InputState).
kit::InputState& Input() { return kit::State().input; }

InputLatches& Latches() { return Input().latches; }

// Whether a mouse event belongs to the current window: a late press of a
// window already destroyed is no press on the next one.
bool OnCurrentWindow(Uint32 windowId) {
  const KDisplay::Impl* display = kit::CurrentDisplayImpl();
  return display && display->window && SDL_GetWindowID(display->window) == windowId;
}

bool MouseHeldNow() { return Input().buttonHeld; }

// The key id held at this moment: one of its keys (SDL's keyboard state,
// which SDL clears when the window loses the keyboard) or a gamepad.
bool KeyHeldNow(int keyId) {
  const KeysOfId keys = KeysForKeyId(keyId);
  int keyCount = 0;
  const Uint8* state = SDL_GetKeyboardState(&keyCount);
  for (const SDL_Scancode scancode : keys.scancodes) {
    if (scancode != SDL_SCANCODE_UNKNOWN && state && scancode < keyCount && state[scancode]) return true;
  }
  return kit::ControllerHolds(keyId);
}

void NoteKeyboardPress(SDL_Scancode scancode) {
  for (int keyId = 0; keyId <= KeyId::Last; ++keyId) {
    if (KeysForKeyId(keyId).Has(scancode)) Latches().NoteKeyPress(keyId);
  }
}

}  // namespace

namespace kit {

void NoteInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && OnCurrentWindow(event.button.windowID)) {
        PressPoint at;
        WindowPointInLogicalPixels(event.button.x, event.button.y, at.x, at.y);
        Latches().NoteMousePress(at);
        Input().buttonHeld = true;
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && OnCurrentWindow(event.button.windowID))
        Input().buttonHeld = false;
      break;
    case SDL_KEYDOWN:
      // The keyboard's own repeats are no new presses.
      if (!event.key.repeat) NoteKeyboardPress(event.key.keysym.scancode);
      break;
    default:
      HandleControllerEvent(event);
      break;
  }
}

void NoteKeyPress(int keyId) { Latches().NoteKeyPress(keyId); }

void NoteFrameShown() {
  Latches().NoteFrameShown();
  Input().pressLookedAt.reset();
}

void ForgetPresses() {
  Latches().ForgetPresses();
  Input().pressLookedAt.reset();
  Input().buttonHeld = false;
}

}  // namespace kit

int KControls::MouseX() {
  if (Input().pressLookedAt) return Input().pressLookedAt->x;
  int x = 0;
  int y = 0;
  kit::PointerInLogicalPixels(x, y);
  return x;
}

int KControls::MouseY() {
  if (Input().pressLookedAt) return Input().pressLookedAt->y;
  int x = 0;
  int y = 0;
  kit::PointerInLogicalPixels(x, y);
  return y;
}

bool KControls::MouseDown() {
  const MouseLook look = Latches().LookAtMouse(MouseHeldNow());
  Input().pressLookedAt = look.press;
  return look.down;
}

bool KControls::MouseStillDown() { return MouseHeldNow(); }

bool KControls::KeyDown(int keyId) { return Latches().LookAtKey(keyId, KeyHeldNow(keyId)); }

bool KControls::KeyPressed(int keyId) { return Latches().LookAtKey(keyId, false); }

void KControls::WaitKeyReleased(int keyId) {
  // SDL learns of the release only from the window's events, so they are
  // processed while waiting; a closed window ends the wait too.
  const KDisplay* display = KDisplay::Current();
  auto waiting = [&] { return KeyHeldNow(keyId) && !KitStopRequested() && !(display && display->IsClosed()); };
  const bool heldAtStart = KeyHeldNow(keyId);
  while (waiting()) {
    kit::ProcessPendingEvents();
    if (waiting()) SDL_Delay(kKeyPollMs);
  }
  // A key waited out was seen: its press does not act again at the next look.
  if (heldAtStart) Latches().LookAtKey(keyId, false);
}

void KControls::HidePointer() { SDL_ShowCursor(SDL_DISABLE); }
