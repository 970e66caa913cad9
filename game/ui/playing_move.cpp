/*
 * Turns a hot-spot index, or the frame's pointer state, into a PlayingMove value without acting on
 * it. Row arrows are resolved before the named buttons, and the option bars before any button.
 */
#include "game/ui/playing_move.h"

#include "game/layout/screen_layout.h"

namespace {

namespace Button = Layout::Playing;
using Kind = PlayingMove::Kind;

bool InRowOf(int hotSpot, int firstArrow) {
  // The range is half-open, so hot spot firstArrow + k stands for row k when k is below RowCount.
  return hotSpot >= firstArrow && hotSpot < firstArrow + Button::RowCount;
}

}  // namespace

PlayingMove MoveOfButton(int hotSpot) {
  if (InRowOf(hotSpot, Button::FirstLeftArrow)) return {Kind::SlideLeft, hotSpot - Button::FirstLeftArrow};
  if (InRowOf(hotSpot, Button::FirstRightArrow)) return {Kind::SlideRight, hotSpot - Button::FirstRightArrow};
  switch (hotSpot) {
    case Button::Tutorial: return {Kind::ShowTutorial};
    case Button::Restart: return {Kind::Restart};
    case Button::QuitToMenu: return {Kind::QuitToMenu};
    case Button::SpinCounterClockwise: return {Kind::SpinCounterClockwise};
    case Button::SpinClockwise: return {Kind::SpinClockwise};
  }
  // Any other index, including one for no hovered button, gives Kind::None.
  return {};
}

PlayingMove MoveOfPointer(const FrameInput& input, int litButton) {
  if (!input.pressed) return {};
  // A held pointer over a bar sets that bar even when a button is lit, because the bar is tested
  // first.
  if (const auto bar = OptionBarAt(input.x, input.y)) return {Kind::SetBar, 0, bar->bar, bar->value};
  return MoveOfButton(litButton);
}
