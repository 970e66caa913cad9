// Presses kept until looks take them. Both kits (the real one and the fake
// for tests) keep the presses of the mouse button and the keys this way, so
// that none is lost between the screens' looks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/kit.h"

// Where the pointer was when the button went down (logical pixels).
struct PressPoint {
  int x = 0, y = 0;
};

// The presses of one button or key that no look has taken yet, oldest first.
// Each look takes one; the ones left over wait for the next looks, so two
// clicks made within one frame are two presses, each where it was made.
class PressLatch {
 public:
  // More presses than this between two looks are not kept.
  static constexpr int MostKept = 8;

  // A press arrived while frame number `frame` was being made.
  void NotePress(uint32_t frame, PressPoint at = {});
  // The oldest press not taken yet, if any; a look takes it.
  std::optional<PressPoint> Take(uint32_t frame);
  // Presses lapse when frame number `frame` begins if no look took any
  // since the frame before the last one: presses made while nothing looked
  // (during a change of screen, say) do not act later.
  void LapseBefore(uint32_t frame);
  void Clear();

 private:
  std::array<PressPoint, MostKept> points_{};
  int first_ = 0;
  int count_ = 0;
  uint32_t frame_ = 0;  // of the newest press, or of the last look that took one
};

// What a look at the mouse button found: held now, or a press since the
// last look (and then where it was made).
struct MouseLook {
  bool down = false;
  std::optional<PressPoint> press;
};

// The presses of the left mouse button and of every kit key, and the count
// of frames shown that dates them.
class InputLatches {
 public:
  void NoteMousePress(PressPoint at) { mouse_.NotePress(frame_, at); }
  // Ids outside 0..KeyId::Last are ignored.
  void NoteKeyPress(int keyId);
  MouseLook LookAtMouse(bool heldNow);
  // Held now, or a press since the last look (which the look takes).
  bool LookAtKey(int keyId, bool heldNow);
  // A frame was shown: presses no look has wanted lapse.
  void NoteFrameShown();
  // Forgets every press (a window made or destroyed: its presses were not
  // made on the next one).
  void ForgetPresses();

 private:
  static bool IsKey(int keyId) { return keyId >= 0 && keyId <= KeyId::Last; }

  uint32_t frame_ = 0;
  PressLatch mouse_;
  std::array<PressLatch, KeyId::Last + 1> keys_{};
};
