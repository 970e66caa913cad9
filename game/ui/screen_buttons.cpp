#include "game/ui/screen_buttons.h"

#include <span>

#include "common/hot_spot_hit.h"

void ClearHotSpots(ScreenButtons& buttons) {
  for (HotSpot& spot : buttons.HotSpotTable) spot.enabled = -1;
}

void SetHotSpot(ScreenButtons& buttons, int16_t index, int16_t srcX, int16_t srcY, int16_t width,
                int16_t height, int16_t x, int16_t y, int16_t enabled, int16_t highlight, int16_t slot) {
  if (index < 0 || index >= HotSpotTableSize) return;
  buttons.HotSpotTable[index] = HotSpot{srcX, srcY, width, height, x, y, enabled, highlight, slot};
}

void SetButton(ScreenButtons& buttons, const Layout::ButtonPlace& place) {
  SetHotSpot(buttons, static_cast<int16_t>(place.index), static_cast<int16_t>(place.srcX),
             static_cast<int16_t>(place.srcY), static_cast<int16_t>(place.width),
             static_cast<int16_t>(place.height), static_cast<int16_t>(place.x), static_cast<int16_t>(place.y), 1,
             1, static_cast<int16_t>(place.slot));
}

bool ScanHover(ScreenButtons& buttons, int x, int y) {
  if (buttons.HoverIndex > 0) buttons.PreviousHover = buttons.HoverIndex;
  // The lower index wins where entries overlap.
  buttons.HoverIndex =
      static_cast<int16_t>(HotSpotAt(std::span<const HotSpot>(buttons.HotSpotTable), buttons.HotSpotCount, x, y));
  return buttons.HoverIndex > 0 && buttons.HoverIndex != buttons.PreviousHover;
}

void DrawHoverHighlight(const ScreenButtons& buttons, const ImageSlots& images) {
  if (buttons.HoverIndex <= 0 || buttons.HoverIndex >= HotSpotTableSize) return;
  const HotSpot& spot = buttons.HotSpotTable[buttons.HoverIndex];
  if (spot.highlight != 1) return;
  KGraphic* image = SlotImage(images, spot.slot);
  if (!image) return;
  image->DrawRegion(spot.srcX, spot.srcY, spot.srcX + spot.width, spot.srcY + spot.height, spot.x, spot.y);
}
