#include "game/screens/playing_keys.h"

#include <algorithm>
#include <array>

#include "common/focus_frame.h"
#include "game/layout/screen_layout.h"

namespace {

using namespace Layout::Playing;

constexpr std::array<int, 3> BarTops = {EffectsBarY, MusicBarY, SpeedBarY};
// The panel's ring for Tab: its three buttons, then its three bars.
constexpr int PanelButtonCount = 3;
constexpr int PanelRingSize = PanelButtonCount + static_cast<int>(BarTops.size());
// One step of a volume bar is one of its ten segments.
constexpr int VolumeStep = 10;
constexpr int LowestVolume = 1, HighestVolume = 99;
constexpr int SlowestSpeed = 1, FastestSpeed = 5;
// A speed's place on its bar: the bar reads (x - BarLeft) / 21 + 1.
constexpr int SpeedStepWidth = 21;

// The place in the ring the focus is at, -1 when it is elsewhere.
int PanelRingPlace(const ScreenButtons& buttons, const KeyboardPlay& keyboard) {
  if (!buttons.keysLead) return -1;
  if (keyboard.bar >= 0) return PanelButtonCount + keyboard.bar;
  if (buttons.HoverIndex >= Tutorial && buttons.HoverIndex <= QuitToMenu) return buttons.HoverIndex - Tutorial;
  return -1;
}

bool MoveRoundPanel(GameState& game, int step) {
  const int place = PanelRingPlace(game.buttons, game.keyboard);
  const int next = place < 0 ? (step > 0 ? 0 : PanelRingSize - 1) : (place + step + PanelRingSize) % PanelRingSize;
  if (next >= PanelButtonCount) {
    game.keyboard.bar = static_cast<int16_t>(next - PanelButtonCount);
    FocusEntry(game.buttons, 0);
    return false;
  }
  game.keyboard.bar = -1;
  return FocusEntry(game.buttons, Tutorial + next);
}

bool ChooseRow(GameState& game, int step) {
  KeyboardPlay& keyboard = game.keyboard;
  // The first choice is the row the arrows would slide already.
  const bool shown = game.buttons.keysLead && game.buttons.FocusPartner != 0;
  if (shown) keyboard.row = static_cast<int16_t>(std::clamp(keyboard.row + step, 0, RowCount - 1));
  keyboard.bar = -1;
  return FocusEntry(game.buttons, FirstLeftArrow + keyboard.row, FirstRightArrow + keyboard.row);
}

// The press the pointer makes on the bar's place for the value one step on.
void StepBar(const GameState& game, int step, FrameInput& input) {
  const int bar = game.keyboard.bar;
  int position = 0;
  if (bar == 2) {
    const int speed = std::clamp(game.session.speed + step, SlowestSpeed, FastestSpeed);
    position = (speed - 1) * SpeedStepWidth + 1;
  } else {
    const int volume = bar == 0 ? game.options.sfxVolume : game.options.musicVolume;
    position = std::clamp(volume + step * VolumeStep, LowestVolume, HighestVolume);
  }
  input.pressed = true;
  input.x = static_cast<int16_t>(BarLeft + position);
  input.y = static_cast<int16_t>(BarTops[bar] + BarHeight / 2);
}

// Focuses a button and presses it.
bool PressButton(GameState& game, int index, int partner, FrameInput& input) {
  game.keyboard.bar = -1;
  const bool newHover = FocusEntry(game.buttons, index, partner);
  PressFocused(game.buttons, input);
  return newHover;
}

}  // namespace

bool TakePlayingKeys(GameState& game, FrameInput& input) {
  const FrameKeys& keys = input.keys;
  const bool barFocused = game.buttons.keysLead && game.keyboard.bar >= 0;
  const int row = game.keyboard.row;
  if (keys.up || keys.down) return ChooseRow(game, keys.down ? 1 : -1);
  if (keys.next || keys.previous) return MoveRoundPanel(game, keys.next ? 1 : -1);
  if ((keys.left || keys.right) && barFocused) {
    StepBar(game, keys.right ? 1 : -1, input);
    return false;
  }
  if (keys.left) return PressButton(game, FirstLeftArrow + row, FirstRightArrow + row, input);
  if (keys.right) return PressButton(game, FirstRightArrow + row, FirstLeftArrow + row, input);
  if (keys.spinCounterClockwise) return PressButton(game, SpinCounterClockwise, 0, input);
  if (keys.spinClockwise) return PressButton(game, SpinClockwise, 0, input);
  if (keys.tutorial) return PressButton(game, Tutorial, 0, input);
  if (keys.press && !barFocused) PressFocused(game.buttons, input);
  return false;
}

HelpPointer KeyFocusHelpPoint(const KeyboardPlay& keyboard) {
  if (keyboard.bar < 0) return {};
  return {static_cast<int16_t>((BarLeft + BarRight) / 2), static_cast<int16_t>(BarTops[keyboard.bar] + BarHeight / 2)};
}

void DrawBarFocus(const ScreenButtons& buttons, const KeyboardPlay& keyboard) {
  if (!buttons.keysLead || keyboard.bar < 0) return;
  const float left = BarLeft - 3, right = BarRight + 3;
  const float top = static_cast<float>(BarTops[keyboard.bar] - 3), bottom = top + BarHeight + 6;
  DrawFocusFrame(left, top, right, bottom);
}
