/*
 * Turns a frame's keys into a focus change and at most one move. TakePlayingKeys tests the keys in
 * a fixed order, and the first match wins: up and down pick a row, next and previous go round the
 * panel's ring, left and right step a focused bar or press the row's arrow, then spins, the
 * tutorial, and press. The focused bar is held in keyboard.bar and the lit button in
 * buttons.HoverIndex; focusing a bar clears the hover and pressing a button clears the bar.
 * KeyFocusHelpPoint and DrawBarFocus read the same keyboard.bar to place the help lines and the
 * bar's frame.
 */
#include "game/screens/playing_keys.h"

#include <algorithm>

#include "common/focus_frame.h"
#include "game/layout/screen_layout.h"

namespace {

using namespace Layout::Playing;
using Kind = PlayingMove::Kind;

// The panel's ring for Tab: its three buttons, then its three bars.
constexpr int PanelButtonCount = 3;
// Places 0 to PanelButtonCount - 1 are the buttons from Tutorial on, and the places after them are
// the bars in OptionBar order.
constexpr int PanelRingSize = PanelButtonCount + OptionBarCount;

// The place in the ring the focus is at, -1 when it is elsewhere.
int PanelRingPlace(const ScreenButtons& buttons, const KeyboardPlay& keyboard) {
  if (!buttons.keysLead) return -1;
  if (keyboard.bar) return PanelButtonCount + static_cast<int>(*keyboard.bar);
  // The range test takes the panel buttons as the indices from Tutorial to QuitToMenu, so the
  // place is the offset from Tutorial.
  if (buttons.HoverIndex >= Tutorial && buttons.HoverIndex <= QuitToMenu) return buttons.HoverIndex - Tutorial;
  return -1;
}

bool MoveRoundPanel(ScreenButtons& buttons, KeyboardPlay& keyboard, int step) {
  // With six places, stepping 1 from place 2 gives 3, which is bar 0.
  const int next = StepRound(PanelRingPlace(buttons, keyboard), step, PanelRingSize);
  if (next >= PanelButtonCount) {
    keyboard.bar = static_cast<OptionBar>(next - PanelButtonCount);
    // A bar has no hover of its own, so the button hover is cleared, and the false return means no
    // hover sound.
    FocusEntry(buttons, 0);
    return false;
  }
  keyboard.bar.reset();
  return FocusEntry(buttons, Tutorial + next);
}

bool ChooseRow(ScreenButtons& buttons, KeyboardPlay& keyboard, int step) {
  // The first choice is the row the arrows would slide already.
  const bool shown = buttons.keysLead && buttons.FocusPartner != 0;
  // Only a second press moves the row; the first press lights the current row, and the clamp stops
  // the row at the top and bottom instead of wrapping.
  if (shown) keyboard.row = static_cast<int16_t>(std::clamp(keyboard.row + step, 0, RowCount - 1));
  keyboard.bar.reset();
  return FocusEntry(buttons, FirstLeftArrow + keyboard.row, FirstRightArrow + keyboard.row);
}

// Focuses a button (with its partner) and makes its move.
KeyedMove PressButton(ScreenButtons& buttons, KeyboardPlay& keyboard, int index, int partner = 0) {
  keyboard.bar.reset();
  const bool newHover = FocusEntry(buttons, index, partner);
  return {newHover, MoveOfButton(index)};
}

}  // namespace

KeyedMove TakePlayingKeys(ScreenButtons& buttons, KeyboardPlay& keyboard, const FrameKeys& keys) {
  // Both values are read before ChooseRow or MoveRoundPanel can change them, because the later
  // tests rely on this frame's starting focus.
  const bool barFocused = buttons.keysLead && keyboard.bar;
  const int row = keyboard.row;
  // Moving the focus makes no move.
  if (keys.up || keys.down) return {ChooseRow(buttons, keyboard, keys.down ? 1 : -1), {}};
  if (keys.next || keys.previous) return {MoveRoundPanel(buttons, keyboard, keys.next ? 1 : -1), {}};
  // A bar step moves no focus and needs no hover sound.
  if ((keys.left || keys.right) && barFocused)
    return {false, {Kind::StepBar, 0, *keyboard.bar, keys.right ? 1 : -1}};
  if (keys.left) return PressButton(buttons, keyboard, FirstLeftArrow + row, FirstRightArrow + row);
  if (keys.right) return PressButton(buttons, keyboard, FirstRightArrow + row, FirstLeftArrow + row);
  if (keys.spinCounterClockwise) return PressButton(buttons, keyboard, SpinCounterClockwise);
  if (keys.spinClockwise) return PressButton(buttons, keyboard, SpinClockwise);
  if (keys.tutorial) return PressButton(buttons, keyboard, Tutorial);
  // Press repeats the lit button's move without moving the focus; on a bar it does nothing,
  // because bars step only with left and right.
  if (keys.press && !barFocused) return {false, MoveOfButton(buttons.HoverIndex)};
  return {};
}

HelpPointer KeyFocusHelpPoint(const KeyboardPlay& keyboard) {
  if (!keyboard.bar) return {};
  // The bar's centre, which places the help lines in the options area.
  return {static_cast<int16_t>((BarLeft + BarRight) / 2),
          static_cast<int16_t>(OptionBarTop(*keyboard.bar) + BarHeight / 2)};
}

void DrawBarFocus(const ScreenButtons& buttons, const KeyboardPlay& keyboard) {
  if (!buttons.keysLead || !keyboard.bar) return;
  const float left = BarLeft - 3, right = BarRight + 3;
  // The frame sits 3 pixels outside the bar on every side, so it is 6 pixels taller than
  // BarHeight.
  const float top = static_cast<float>(OptionBarTop(*keyboard.bar) - 3), bottom = top + BarHeight + 6;
  DrawFocusFrame(left, top, right, bottom);
}
