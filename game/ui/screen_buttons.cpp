/*
 * Fills screen hot-spot entries from layout places and draws the lit entry's highlight using
 * pictures from the image slots.
 */
#include "game/ui/screen_buttons.h"

void SetButton(ScreenButtons& buttons, const Layout::ButtonPlace& place) {
  // The two 1s pass as enabled and highlight, and every field is narrowed to int16_t.
  SetHotSpot(buttons, static_cast<int16_t>(place.index), static_cast<int16_t>(place.srcX),
             static_cast<int16_t>(place.srcY), static_cast<int16_t>(place.width),
             static_cast<int16_t>(place.height), static_cast<int16_t>(place.x), static_cast<int16_t>(place.y), 1,
             1, static_cast<int16_t>(place.slot));
}

void DrawHoverHighlight(const ScreenButtons& buttons, const ImageSlots& images) {
  // The lambda resolves a slot number to its picture, so the common drawing code needs no
  // knowledge of ImageSlots.
  DrawLitHighlights(buttons, [&](int slot) { return SlotImage(images, slot); });
}
