/*
 * Keeps one lit entry per screen, fed from two sides. FollowPointer lights whatever HotSpotAt
 * finds under the pointer, and FocusEntry, reached through TakeMenuKeys and StepFocus, lights what
 * the keys step to. The keysLead flag decides which side wins in a frame: a focus move sets it,
 * and any pointer move or press clears it. Both sides go through Light, so the hover sound
 * compares against the same PreviousHover either way.
 */
#include "common/hover_focus.h"

namespace {

// The bounds come first because an order may list any number; entry 0 never counts.
bool Enabled(const ScreenButtons& buttons, int index) {
  return index > 0 && index < HotSpotTableSize && buttons.HotSpotTable[index].enabled > 0;
}

// Lights an entry, by the pointer or by the keys alike; true when it is a
// button other than the last one lit (the hover sound).
bool Light(ScreenButtons& buttons, int index, int partner) {
  // PreviousHover only ever takes non-zero values, so leaving a button and coming back to it is
  // silent: 3 lit, then 0 (PreviousHover 3), then 3 again returns false.
  if (buttons.HoverIndex > 0) buttons.PreviousHover = buttons.HoverIndex;
  buttons.HoverIndex = static_cast<int16_t>(index);
  buttons.FocusPartner = static_cast<int16_t>(partner);
  return buttons.HoverIndex > 0 && buttons.HoverIndex != buttons.PreviousHover;
}

// Gives -1 when the index is absent, which StepRound treats as a place outside the round.
int PlaceInOrder(std::span<const int> order, int index) {
  for (size_t place = 0; place < order.size(); ++place)
    if (order[place] == index) return static_cast<int>(place);
  return -1;
}

}  // namespace

void ClearHotSpots(ScreenButtons& buttons) {
  // HotSpotCount and HoverIndex keep their values; with keysLead cleared, the next FollowPointer
  // relights from the new table.
  for (HotSpot& spot : buttons.HotSpotTable) spot.enabled = -1;
  buttons.keysLead = false;
  buttons.FocusPartner = 0;
}

void SetHotSpot(ScreenButtons& buttons, int16_t index, int16_t srcX, int16_t srcY, int16_t width,
                int16_t height, int16_t x, int16_t y, int16_t enabled, int16_t highlight, int16_t slot) {
  // An index outside the table is dropped without a word.
  if (index < 0 || index >= HotSpotTableSize) return;
  buttons.HotSpotTable[index] = HotSpot{srcX, srcY, width, height, x, y, enabled, highlight, slot};
}

int HotSpotAt(const ScreenButtons& buttons, int px, int py) {
  // Bounded by the table size as well, so a HotSpotCount above 50 cannot read past the array.
  for (int index = 1; index < buttons.HotSpotCount && index < HotSpotTableSize; ++index) {
    const HotSpot& spot = buttons.HotSpotTable[index];
    if (spot.enabled > 0 && InHotRectangle(spot.x, spot.y, spot.width, spot.height, px, py)) return index;
  }
  return 0;
}

bool FollowPointer(ScreenButtons& buttons, const FrameInput& input) {
  // pointerX/Y start at -1, so the first phase of new buttons counts as pointer use for any
  // on-screen pointer.
  const bool pointerUsed = input.pressed || input.x != buttons.pointerX || input.y != buttons.pointerY;
  buttons.pointerX = input.x;
  buttons.pointerY = input.y;
  if (pointerUsed) buttons.keysLead = false;
  // While the keys lead, HoverIndex is left alone, so the focused entry stays lit under a still
  // pointer.
  if (buttons.keysLead) return false;
  return Light(buttons, HotSpotAt(buttons, input.x, input.y), 0);
}

bool FocusEntry(ScreenButtons& buttons, int index, int partner) {
  buttons.keysLead = true;
  return Light(buttons, index, partner);
}

int StepRound(int from, int step, int count) {
  if (count <= 0) return 0;
  if (from < 0 || from >= count) return step < 0 ? count - 1 : 0;
  // The second modulo undoes the sign that % keeps from a negative dividend: count 4, from 0, step
  // -1 gives (-1 % 4 + 4) % 4 = 3.
  return ((from + step) % count + count) % count;
}

int StepFocus(const ScreenButtons& buttons, std::span<const int> order, int step) {
  const int count = static_cast<int>(order.size());
  int place = PlaceInOrder(order, buttons.HoverIndex);
  // At most count tries, so an order with nothing enabled ends at 0 instead of looping; order {2,
  // 5, 7} with 5 lit, 7 disabled and step +1 returns 2.
  for (int tried = 0; tried < count; ++tried) {
    place = StepRound(place, step, count);
    if (Enabled(buttons, order[place])) return order[place];
  }
  return 0;
}

bool TakeMenuKeys(ScreenButtons& buttons, const FrameKeys& keys, std::span<const int> order) {
  const int step = FocusStep(keys);
  if (step == 0) return false;
  // When nothing is enabled, FocusEntry(0) unlights every entry and the keys still lead.
  return FocusEntry(buttons, StepFocus(buttons, order, step));
}

int PressedEntry(const ScreenButtons& buttons, const FrameInput& input) {
  return input.pressed || input.keys.press ? buttons.HoverIndex : 0;
}

bool PointerOverButton(const ScreenButtons& buttons) { return buttons.HoverIndex > 0 && !buttons.keysLead; }
