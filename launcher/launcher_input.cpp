#include "launcher/launcher_input.h"

#include <iterator>

#include "common/menu_keys.h"
#include "common/wait_mouse_release.h"
#include "launcher/launcher_hot_spots.h"

namespace {

void Play(const std::unique_ptr<KSample>& sound) {
  if (sound) sound->Play();
}

// The keys' round over the entries, as they read: the two boxes, then the
// two buttons.
constexpr int FocusOrder[] = {LauncherEntry::OnlineBox, LauncherEntry::FullScreenBox, LauncherEntry::Play,
                              LauncherEntry::Quit};
constexpr int FocusCount = static_cast<int>(std::size(FocusOrder));

int PlaceInFocusOrder(int entry) {
  for (int place = 0; place < FocusCount; ++place)
    if (FocusOrder[place] == entry) return place;
  return -1;
}

void Hover(LauncherState& state, int entry) {
  if (state.hoverIndex > 0) state.lastHoverIndex = state.hoverIndex;
  state.hoverIndex = entry;
  if (state.hoverIndex > 0 && state.hoverIndex != state.lastHoverIndex) Play(state.hoverSound);
}

void MoveFocus(LauncherState& state, int step) {
  state.keysLead = true;
  Hover(state, FocusOrder[StepRound(PlaceInFocusOrder(state.hoverIndex), step, FocusCount)]);
}

// The pointer takes the lead back once it moves or presses.
void FollowPointer(LauncherState& state, bool pressed, int x, int y) {
  if (pressed || x != state.pointerX || y != state.pointerY) state.keysLead = false;
  state.pointerX = x;
  state.pointerY = y;
  if (!state.keysLead) Hover(state, LauncherHotSpotAt(state, x, y));
}

// A held button counts in every frame; the handlers that must act once wait
// for its release, so one click is one change (a key press is one look, and
// the wait for the button ends at once).
void ActOnHovered(LauncherState& state) {
  switch (state.hoverIndex) {
    case LauncherEntry::Play:
      state.PlayChosen = true;
      Play(state.clickSound);
      WaitMouseRelease();
      break;
    case LauncherEntry::Quit:
      if (state.display) state.display->Quit();
      break;
    case LauncherEntry::FullScreenBox:
      state.prefs.windowed = ToggledChoice(state.prefs.windowed);
      Play(state.clickSound);
      WaitMouseRelease();
      break;
    case LauncherEntry::OnlineBox:
      state.prefs.online = ToggledChoice(state.prefs.online);
      Play(state.clickSound);
      WaitMouseRelease();
      break;
    default:
      break;
  }
}

}  // namespace

int32_t ToggledChoice(int32_t value) { return value == 1 ? 0 : 1; }

void HandleLauncherInput(LauncherState& state) {
  const bool pressed = KControls::MouseDown();
  const int x = KControls::MouseX();
  const int y = KControls::MouseY();
  const MenuKeys keys = ReadMenuKeys();
  FollowPointer(state, pressed, x, y);
  if (keys.step != 0) MoveFocus(state, keys.step);
  // A key press is the click on the lit entry: the same sound, the same change.
  if (pressed || keys.press) ActOnHovered(state);
}
