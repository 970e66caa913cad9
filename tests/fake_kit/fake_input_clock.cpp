// KControls and KClock of the fake kit: input comes from the test's script,
// time from the manual clock; nothing sleeps.
#include <algorithm>

#include "platform/kit.h"
#include "tests/fake_kit/fake_kit_state.h"

using FakeKit::detail::Get;

int KControls::MouseX() { return Get().input.mouseX; }
int KControls::MouseY() { return Get().input.mouseY; }
bool KControls::MouseDown() { return Get().input.mouseDown; }

bool KControls::KeyDown(int keyId) {
  const auto& keys = Get().input.keysDown;
  return std::find(keys.begin(), keys.end(), keyId) != keys.end();
}

void KControls::WaitKeyReleased(int keyId) {
  while (KeyDown(keyId)) FakeKit::detail::WaitPump();
}

void KControls::HidePointer() { Get().log.pointerHidden = true; }

uint32_t KClock::Milliseconds() { return Get().clock; }

void KClock::Wait(uint32_t ms, bool pump) {
  Get().clock += ms;
  if (pump) FakeKit::detail::WaitPump();
}
