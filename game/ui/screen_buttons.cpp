#include "game/ui/screen_buttons.h"

#include <span>

#include "common/hot_spot_hit.h"

void ClearHotSpots(ScreenButtons& buttons) {
  for (HotSpot& spot : buttons.HotSpotTable) spot.enabled = -1;
  buttons.keysLead = false;
  buttons.FocusPartner = 0;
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

bool FollowPointer(ScreenButtons& buttons, const FrameInput& input) {
  const bool pointerUsed = input.pressed || input.x != buttons.pointerX || input.y != buttons.pointerY;
  buttons.pointerX = input.x;
  buttons.pointerY = input.y;
  if (pointerUsed) buttons.keysLead = false;
  if (buttons.keysLead) return false;
  buttons.FocusPartner = 0;
  return ScanHover(buttons, input.x, input.y);
}

bool FocusEntry(ScreenButtons& buttons, int index, int partner) {
  if (buttons.HoverIndex > 0) buttons.PreviousHover = buttons.HoverIndex;
  buttons.keysLead = true;
  buttons.HoverIndex = static_cast<int16_t>(index);
  buttons.FocusPartner = static_cast<int16_t>(partner);
  return buttons.HoverIndex > 0 && buttons.HoverIndex != buttons.PreviousHover;
}

int StepFocus(const ScreenButtons& buttons, int from, int step, int first, int last) {
  const int count = last - first + 1;
  if (count <= 0) return 0;
  int at = from >= first && from <= last ? from : (step > 0 ? last : first);
  for (int tried = 0; tried < count; ++tried) {
    at = first + ((at - first + step) % count + count) % count;
    if (at > 0 && at < HotSpotTableSize && buttons.HotSpotTable[at].enabled > 0) return at;
  }
  return 0;
}

void PressFocused(const ScreenButtons& buttons, FrameInput& input) {
  const int index = buttons.HoverIndex;
  if (index <= 0 || index >= HotSpotTableSize) return;
  const HotSpot& spot = buttons.HotSpotTable[index];
  input.pressed = true;
  input.x = static_cast<int16_t>(spot.x + spot.width / 2);
  input.y = static_cast<int16_t>(spot.y + spot.height / 2);
}

bool TakeMenuKeys(ScreenButtons& buttons, FrameInput& input, int first, int last) {
  const FrameKeys& keys = input.keys;
  bool newHover = false;
  const int step = (keys.down || keys.right || keys.next) ? 1 : (keys.up || keys.left || keys.previous) ? -1 : 0;
  if (step != 0) newHover = FocusEntry(buttons, StepFocus(buttons, buttons.HoverIndex, step, first, last));
  if (keys.press) PressFocused(buttons, input);
  return newHover;
}

namespace {

void DrawHighlightOf(const ScreenButtons& buttons, const ImageSlots& images, int index) {
  if (index <= 0 || index >= HotSpotTableSize) return;
  const HotSpot& spot = buttons.HotSpotTable[index];
  if (spot.highlight != 1) return;
  KGraphic* image = SlotImage(images, spot.slot);
  if (!image) return;
  image->DrawRegion(spot.srcX, spot.srcY, spot.srcX + spot.width, spot.srcY + spot.height, spot.x, spot.y);
}

}  // namespace

void DrawHoverHighlight(const ScreenButtons& buttons, const ImageSlots& images) {
  if (buttons.HoverIndex <= 0) return;
  DrawHighlightOf(buttons, images, buttons.HoverIndex);
  if (buttons.keysLead) DrawHighlightOf(buttons, images, buttons.FocusPartner);
}
