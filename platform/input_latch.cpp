#include "platform/input_latch.h"

void PressLatch::NotePress(uint32_t frame, PressPoint at) {
  frame_ = frame;
  if (count_ == MostKept) return;
  points_[(first_ + count_) % MostKept] = at;
  ++count_;
}

std::optional<PressPoint> PressLatch::Take(uint32_t frame) {
  if (count_ == 0) return std::nullopt;
  const PressPoint oldest = points_[first_];
  first_ = (first_ + 1) % MostKept;
  --count_;
  // The presses left wait for the next looks from here.
  frame_ = frame;
  return oldest;
}

void PressLatch::LapseBefore(uint32_t frame) {
  // Dated frame f, a press is looked for in the rest of f and all of f + 1.
  if (count_ > 0 && frame - frame_ >= 2) Clear();
}

void PressLatch::Clear() {
  first_ = 0;
  count_ = 0;
}

void InputLatches::NoteKeyPress(int keyId) {
  if (IsKey(keyId)) keys_[keyId].NotePress(frame_);
}

MouseLook InputLatches::LookAtMouse(bool heldNow) {
  // Taken even when the button is held, or a press seen as held would count
  // again at the next look after its release.
  MouseLook look;
  look.press = mouse_.Take(frame_);
  look.down = heldNow || look.press.has_value();
  return look;
}

bool InputLatches::LookAtKey(int keyId, bool heldNow) {
  if (!IsKey(keyId)) return heldNow;
  const bool pressed = keys_[keyId].Take(frame_).has_value();
  return heldNow || pressed;
}

void InputLatches::NoteFrameShown() {
  ++frame_;
  mouse_.LapseBefore(frame_);
  for (PressLatch& key : keys_) key.LapseBefore(frame_);
}

void InputLatches::ForgetPresses() {
  mouse_.Clear();
  for (PressLatch& key : keys_) key.Clear();
}
