/*
 * Turns one frame's presses into a MenuKeys step and press. Forward keys win when both directions
 * are pressed in the same frame. StepRound wraps a place into its round.
 */
#include "common/menu_keys.h"

#include "platform/kit.h"

MenuKeys ReadMenuKeys() {
  auto pressed = [](int keyId) { return KControls::KeyPressed(keyId); };
  // Every key is looked at, so that no press is kept for a later look.
  const bool up = pressed(KeyId::Up);
  const bool down = pressed(KeyId::Down);
  const bool left = pressed(KeyId::Left);
  const bool right = pressed(KeyId::Right);
  const bool tab = pressed(KeyId::Tab);
  // Shift is only read with Tab; Shift+Tab fails the forward test below and lands on -1 unless
  // Down or Right was also pressed.
  const bool shifted = tab && KControls::KeyDown(KeyId::Shift);
  const bool enter = pressed(KeyId::Enter);
  const bool space = pressed(KeyId::Space);
  MenuKeys keys;
  if (down || right || (tab && !shifted)) keys.step = 1;
  else if (up || left || shifted) keys.step = -1;
  keys.press = enter || space;
  return keys;
}

int StepRound(int from, int step, int count) {
  if (count <= 0) return 0;
  if (from < 0 || from >= count) return step < 0 ? count - 1 : 0;
  return ((from + step) % count + count) % count;
}
