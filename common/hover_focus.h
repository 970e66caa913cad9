// Which button of a screen is lit, one model for both programs: the table of
// the screen's clickable rectangles, the entry under the pointer or the one
// the keys focused (whichever was used last), the round the keys step, the
// hover sound's rule and the lit entry's highlight picture.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/frame_input.h"
#include "platform/kit.h"

// One clickable rectangle together with the picture that marks it as lit.
struct HotSpot {
  int16_t srcX = 0, srcY = 0;     // the highlight picture inside the image of slot
  int16_t width = 0, height = 0;  // of the hot rectangle and of the highlight picture
  int16_t x = 0, y = 0;           // screen top-left of the hot rectangle
  int16_t enabled = -1;           // > 0 usable, -1 empty entry
  int16_t highlight = 0;          // 1: drawn while lit
  int16_t slot = 0;               // which of the program's pictures holds the highlight picture
};

inline constexpr int HotSpotTableSize = 50;

// A screen's buttons and which of them is lit. Entry 0 is never used: index
// 0 stands for no entry at all.
struct ScreenButtons {
  std::array<HotSpot, HotSpotTableSize> HotSpotTable{};
  int16_t HotSpotCount = 0;   // the hover scan visits 1 .. count - 1
  int16_t HoverIndex = 0;     // the entry under the pointer or focused, 0 for none
  int16_t PreviousHover = 0;  // the last non-zero HoverIndex, never reset
  // Whichever was used last decides the lit entry: the keys (a focus moved)
  // or the pointer (moved or pressed since the last input phase).
  bool keysLead = false;
  int16_t FocusPartner = 0;  // lit with the focus (a row's other arrow), 0 for none
  int16_t pointerX = -1, pointerY = -1;  // at the last input phase
};

// Every entry empty (the other fields keep stale values nothing reads); a
// new screen follows the pointer until a key moves its focus.
void ClearHotSpots(ScreenButtons& buttons);
void SetHotSpot(ScreenButtons& buttons, int16_t index, int16_t srcX, int16_t srcY, int16_t width,
                int16_t height, int16_t x, int16_t y, int16_t enabled, int16_t highlight, int16_t slot);

// Whether (px, py) lies in the width x height rectangle at (x, y): both the
// right and the bottom edge belong to it, so x + width still hits.
constexpr bool InHotRectangle(int x, int y, int width, int height, int px, int py) {
  return x <= px && px <= x + width && y <= py && py <= y + height;
}
// The first enabled entry among 1 .. count - 1 whose rectangle holds
// (px, py), so the lower index wins where entries overlap; 0 for none.
int HotSpotAt(const ScreenButtons& buttons, int px, int py);

// The input phase's hover: the entry under the pointer, unless the keys moved
// the focus since the pointer last moved or pressed. True when the hover
// sound plays: the lit entry is a button other than the last one lit.
bool FollowPointer(ScreenButtons& buttons, const FrameInput& input);
// The keys light an entry (0 for none), with a partner lit beside it, and
// take the lead; true for the hover sound, as for the pointer.
bool FocusEntry(ScreenButtons& buttons, int index, int partner = 0);

// The place `step` places from `from` in a round of `count` places
// (0 .. count - 1), round at the ends; from a place outside the round
// (nothing focused yet) the first place for a step forward and the last one
// for a step back.
int StepRound(int from, int step, int count);
// The enabled entry `step` (+1 or -1) places from the lit one along `order`,
// round at the ends, skipping empty entries; from an entry not in the order
// the first or the last one; 0 when none is enabled.
int StepFocus(const ScreenButtons& buttons, std::span<const int> order, int step);
// The keys of a row of buttons: the arrows and Tab / Shift+Tab move the focus
// along `order`. True for the hover sound.
bool TakeMenuKeys(ScreenButtons& buttons, const FrameKeys& keys, std::span<const int> order);
// The entry the frame presses: the lit one while the left button is held
// or when Enter or Space was pressed (a key is the click on the lit entry);
// 0 for none.
int PressedEntry(const ScreenButtons& buttons, const FrameInput& input);

// The pointer takes its button shape over a lit entry, not while the keys lead.
bool PointerOverButton(const ScreenButtons& buttons);

// The highlight pictures of the lit entries over their buttons: the hovered
// or focused entry, then (while the keys lead) the focus's partner.
// pictureOf(slot) is the program's picture of a slot, null for none.
template <typename PictureOfSlot>
void DrawLitHighlights(const ScreenButtons& buttons, PictureOfSlot pictureOf) {
  if (buttons.HoverIndex <= 0) return;
  const int partner = buttons.keysLead ? buttons.FocusPartner : 0;
  for (const int index : {static_cast<int>(buttons.HoverIndex), partner}) {
    if (index <= 0 || index >= HotSpotTableSize) continue;
    const HotSpot& spot = buttons.HotSpotTable[index];
    if (spot.highlight != 1) continue;
    KGraphic* image = pictureOf(spot.slot);
    if (!image) continue;
    image->DrawRegion(spot.srcX, spot.srcY, spot.srcX + spot.width, spot.srcY + spot.height, spot.x, spot.y);
  }
}
