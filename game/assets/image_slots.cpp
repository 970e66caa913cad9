/*
 * Keeps the numbered table of pictures that the screens draw from. Each slot either owns its
 * loaded picture or, in the menu font's slot, only points at a picture owned elsewhere. Loading
 * empties the slot first. The release between screens skips the font's slot, so its borrowed
 * picture stays in place across changes of screen.
 */
#include "game/assets/image_slots.h"

#include "game/layout/screen_layout.h"

namespace {

void EmptySlot(ImageSlot& slot) {
  slot.owned.reset();
  slot.image = nullptr;
  slot.width = 0;
  slot.height = 0;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < ImageSlotCount; }

}  // namespace

bool LoadSlotImage(ImageSlots& slots, int slot, const char* path) {
  if (!ValidSlot(slot)) return false;
  ImageSlot& target = slots[slot];
  // Emptying first means a failed load leaves the slot empty, not holding its previous picture.
  EmptySlot(target);
  auto image = std::make_unique<KGraphic>();
  if (!image->Load(KFiles::ExePath(path).c_str(), true, false, true)) return false;
  target.width = static_cast<int16_t>(image->Width());
  target.height = static_cast<int16_t>(image->Height());
  target.image = image.get();
  // image.get() is taken before the move, because `image` is null once it has been moved from.
  target.owned = std::move(image);
  return true;
}

KGraphic* SlotImage(const ImageSlots& slots, int slot) { return ValidSlot(slot) ? slots[slot].image : nullptr; }

void DrawSlotImage(const ImageSlots& slots, int slot, int x, int y, int mode) {
  if (!ValidSlot(slot)) return;
  const ImageSlot& source = slots[slot];
  if (!source.image) return;
  const float w = source.width, h = source.height;
  // Any mode other than 1 or 2 draws nothing.
  if (mode == 1) source.image->DrawRegion(0, 0, w, h, x, y);
  if (mode == 2) source.image->DrawRegionBlended(0, 0, w, h, x, y);
}

void ReleaseScreenImages(ImageSlots& slots) {
  for (int i = 0; i < ImageSlotCount; ++i) {
    if (i != Layout::Slot::MenuFontPicture) EmptySlot(slots[i]);
  }
}

void ReleaseImages(ImageSlots& slots) {
  for (ImageSlot& slot : slots) EmptySlot(slot);
}

void ReferToMenuFontPicture(ImageSlots& slots, KGraphic* picture) {
  ImageSlot& slot = slots[Layout::Slot::MenuFontPicture];
  slot.owned.reset();
  slot.image = picture;
  slot.width = static_cast<int16_t>(picture ? picture->Width() : 0);
  slot.height = static_cast<int16_t>(picture ? picture->Height() : 0);
}

void ForgetMenuFontPicture(ImageSlots& slots) { EmptySlot(slots[Layout::Slot::MenuFontPicture]); }
