#include "launcher/launcher_input.h"

#include "common/hover_focus.h"
#include "common/wait_mouse_release.h"

namespace {

void Play(const std::unique_ptr<KSample>& sound) {
  if (sound) sound->Play();
}

// The keys' round over the entries, as they read: the two boxes, then the
// two buttons.
constexpr int FocusOrder[] = {LauncherEntry::OnlineBox, LauncherEntry::FullScreenBox, LauncherEntry::Play,
                              LauncherEntry::Quit};

// A held button counts in every frame; the handlers that must act once wait
// for its release, so one click is one change (a key press is one look, and
// the wait for the button ends at once).
void ActOn(LauncherState& state, int entry) {
  switch (entry) {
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
  const FrameInput input = ReadFrameInput();
  if (FollowPointer(state.buttons, input)) Play(state.hoverSound);
  if (TakeMenuKeys(state.buttons, input.keys, FocusOrder)) Play(state.hoverSound);
  ActOn(state, PressedEntry(state.buttons, input));
}
