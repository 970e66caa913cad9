/*
 * Turns the kit's keys, button, pointer and clock into one FrameInput per frame, and maps its keys
 * to a focus step.
 */
#include "common/frame_input.h"

#include "platform/kit.h"

FrameKeys ReadFrameKeys() {
  auto pressed = [](int keyId) { return KControls::KeyPressed(keyId); };
  FrameKeys keys;
  keys.up = pressed(KeyId::Up);
  keys.down = pressed(KeyId::Down);
  keys.left = pressed(KeyId::Left);
  keys.right = pressed(KeyId::Right);
  if (pressed(KeyId::Tab)) {
    // Shift is read as held, not pressed, so one Tab press goes to previous or next depending on
    // the modifier at that moment.
    const bool shifted = KControls::KeyDown(KeyId::Shift);
    keys.previous = shifted;
    keys.next = !shifted;
  }
  // Each key is read into its own variable before combining, since || would skip the later reads
  // and leave their presses for a later look.
  const bool enter = pressed(KeyId::Enter);
  const bool space = pressed(KeyId::Space);
  keys.press = enter || space;
  keys.back = pressed(KeyId::PadBack);
  const bool pageUp = pressed(KeyId::PageUp);
  const bool q = pressed(KeyId::Q);
  const bool leftShoulder = pressed(KeyId::PadLeftShoulder);
  keys.spinCounterClockwise = pageUp || q || leftShoulder;
  const bool pageDown = pressed(KeyId::PageDown);
  const bool e = pressed(KeyId::E);
  const bool rightShoulder = pressed(KeyId::PadRightShoulder);
  keys.spinClockwise = pageDown || e || rightShoulder;
  keys.tutorial = pressed(KeyId::PadStart);
  return keys;
}

FrameInput ReadFrameInput() {
  return {KControls::MouseDown(), static_cast<int16_t>(KControls::MouseX()), static_cast<int16_t>(KControls::MouseY()),
          KClock::Milliseconds(), ReadFrameKeys()};
}

int FocusStep(const FrameKeys& keys) {
  if (keys.down || keys.right || keys.next) return 1;
  if (keys.up || keys.left || keys.previous) return -1;
  return 0;
}
