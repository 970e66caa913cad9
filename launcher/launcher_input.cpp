#include "launcher/launcher_input.h"

#include "common/wait_mouse_release.h"
#include "launcher/launcher_hot_spots.h"

namespace {

void Play(const std::unique_ptr<KSample>& sound) {
  if (sound) sound->Play();
}

void UpdateHover(LauncherState& state, int x, int y) {
  if (state.hoverIndex > 0) state.lastHoverIndex = state.hoverIndex;
  state.hoverIndex = LauncherHotSpotAt(state, x, y);
  if (state.hoverIndex > 0 && state.hoverIndex != state.lastHoverIndex) Play(state.hoverSound);
}

// A held button counts in every frame; the handlers that must act once wait
// for its release, so one click is one change.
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
  UpdateHover(state, x, y);
  if (pressed) ActOnHovered(state);
}
