// The clickable rectangles of the current screen, the one under the pointer
// or focused by the keys and its highlight: the table every screen fills when
// it is entered.
#pragma once

#include <cstdint>

#include "game/assets/image_slots.h"
#include "game/layout/screen_layout.h"
#include "game/ui/frame_input.h"

struct HotSpot {
  int16_t srcX = 0, srcY = 0;  // highlight picture inside the image of slot
  int16_t width = 0, height = 0;
  int16_t x = 0, y = 0;        // screen top-left of the hot rectangle
  int16_t enabled = -1;        // > 0 usable, -1 empty entry
  int16_t highlight = 0;       // 1: drawn while hovered
  int16_t slot = 0;            // index into the image slots
};

inline constexpr int HotSpotTableSize = 50;

struct ScreenButtons {
  HotSpot HotSpotTable[HotSpotTableSize];
  int16_t HotSpotCount = 0;   // the hover scan visits 1 .. count - 1
  int16_t HoverIndex = 0;     // the entry under the pointer or focused, 0 for none
  int16_t PreviousHover = 0;  // the last non-zero HoverIndex, never reset
  // Whichever was used last decides the highlight: the keys (a focus moved)
  // or the pointer (moved or pressed since the last input phase).
  bool keysLead = false;
  int16_t FocusPartner = 0;  // highlighted with the focus (a row's other arrow), 0 for none
  int16_t pointerX = -1, pointerY = -1;  // at the last input phase
};

// Every entry empty (the other fields keep stale values nothing reads); a
// new screen follows the pointer until a key moves its focus.
void ClearHotSpots(ScreenButtons& buttons);
void SetHotSpot(ScreenButtons& buttons, int16_t index, int16_t srcX, int16_t srcY, int16_t width,
                int16_t height, int16_t x, int16_t y, int16_t enabled, int16_t highlight, int16_t slot);
// A button of the layout, enabled and highlighted.
void SetButton(ScreenButtons& buttons, const Layout::ButtonPlace& place);
// Finds the entry under the pointer; true when it is a button other than the
// last one hovered (the hover sound).
bool ScanHover(ScreenButtons& buttons, int x, int y);
// The input phase's hover: the entry under the pointer, unless the keys
// moved the focus since the pointer last moved or pressed. True as for
// ScanHover (the hover sound).
bool FollowPointer(ScreenButtons& buttons, const FrameInput& input);
// The keys move the focus to an entry (with a partner highlighted beside
// it); true when it is a button other than the last one hovered, as for the
// pointer.
bool FocusEntry(ScreenButtons& buttons, int index, int partner = 0);
// The enabled entry `step` (+1 or -1) places from `from` among first..last,
// round at the ends; from 0 (nothing focused) the first or the last one.
int StepFocus(const ScreenButtons& buttons, int from, int step, int first, int last);
// A key that presses the focused button: the frame's input becomes a press
// in the middle of it, exactly the press of a click there. Nothing focused,
// nothing pressed.
void PressFocused(const ScreenButtons& buttons, FrameInput& input);
// The menus' keys: the arrows and Tab / Shift+Tab move the focus among
// first..last, Enter or Space presses it. True for the hover sound.
bool TakeMenuKeys(ScreenButtons& buttons, FrameInput& input, int first, int last);
// The hovered entry's highlight picture over its button (and over the
// focus's partner).
void DrawHoverHighlight(const ScreenButtons& buttons, const ImageSlots& images);
