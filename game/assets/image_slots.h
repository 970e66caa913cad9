// The table of pictures the screens draw from: each screen loads its own into
// numbered slots on entering (see game/layout for which slot holds what).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/kit.h"

inline constexpr int ImageSlotCount = 100;

struct ImageSlot {
  std::unique_ptr<KGraphic> owned;  // empty for the menu font's slot, which only refers
  KGraphic* image = nullptr;        // what is drawn (owned.get() or the font's picture)
  int16_t width = 0;
  int16_t height = 0;
};

using ImageSlots = std::array<ImageSlot, ImageSlotCount>;

// Loads a picture (relative name such as "gfx\\play2.tga") into a slot; a
// failure leaves the slot empty, after the kit's message box, and every draw
// from it draws nothing.
bool LoadSlotImage(ImageSlots& slots, int slot, const char* path);
// The picture of a slot, or null when it is empty.
KGraphic* SlotImage(const ImageSlots& slots, int slot);
// The whole picture of a slot at (x, y): mode 1 opaque, 2 blended.
void DrawSlotImage(const ImageSlots& slots, int slot, int x, int y, int mode);
// Every slot but the menu font's: what a change of screen releases.
void ReleaseScreenImages(ImageSlots& slots);
// Every slot (shut-down, after the menu font's slot was cleared).
void ReleaseImages(ImageSlots& slots);
// The menu font's slot refers to its picture without owning it: set at
// start-up and on entering the playing screen, cleared at shut-down before
// the font goes.
void ReferToMenuFontPicture(ImageSlots& slots, KGraphic* picture);
void ForgetMenuFontPicture(ImageSlots& slots);
