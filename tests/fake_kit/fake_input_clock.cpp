// KControls and KClock of the fake kit: input comes from the test's script,
// time from the manual clock; nothing sleeps.
#include <algorithm>

#include "platform/kit.h"
#include "tests/fake_kit/fake_kit_state.h"

using FakeKit::detail::Get;

namespace {

bool KeyHeldNow(int keyId) {
  const auto& keys = Get().input.keysDown;
  return std::find(keys.begin(), keys.end(), keyId) != keys.end();
}

}  // namespace

// As in the real kit, a look that takes a press puts the pointer where the
// press was made, until the next look or Flip.
int KControls::MouseX() { return Get().pressLookedAt ? Get().pressLookedAt->x : Get().input.mouseX; }
int KControls::MouseY() { return Get().pressLookedAt ? Get().pressLookedAt->y : Get().input.mouseY; }
bool KControls::MouseDown() {
  const MouseLook look = Get().latches.LookAtMouse(Get().input.mouseDown);
  Get().pressLookedAt = look.press;
  return look.down;
}
bool KControls::MouseStillDown() { return Get().input.mouseDown; }

bool KControls::KeyDown(int keyId) { return Get().latches.LookAtKey(keyId, KeyHeldNow(keyId)); }
bool KControls::KeyPressed(int keyId) { return Get().latches.LookAtKey(keyId, false); }

void KControls::WaitKeyReleased(int keyId) {
  // As in the real kit, a closed window or a request to end stops the wait.
  const bool heldAtStart = KeyHeldNow(keyId);
  while (KeyHeldNow(keyId) && !Get().closed && !Get().stopRequested) FakeKit::detail::WaitPump();
  // As in the real kit, a key waited out does not act again at the next look.
  if (heldAtStart) Get().latches.LookAtKey(keyId, false);
}

void KControls::HidePointer() { Get().log.pointerHidden = true; }

uint32_t KClock::Milliseconds() { return Get().clock; }

void KClock::Wait(uint32_t ms, bool pump) {
  // A program asked to end does not wait out its pauses (while pumping).
  if (pump && Get().stopRequested) {
    FakeKit::detail::WaitPump();
    return;
  }
  Get().clock += ms;
  if (pump) FakeKit::detail::WaitPump();
}

bool KitStopRequested() { return Get().stopRequested; }
