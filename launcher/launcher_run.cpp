#include "launcher/launcher_run.h"

#include "launcher/launcher_drawing.h"
#include "launcher/launcher_input.h"
#include "launcher/no_driver_page.h"

namespace {

constexpr int ProbeWidth = 640, ProbeHeight = 480;
constexpr int WindowWidth = 320, WindowHeight = 240;
// -1 leaves the display mode alone.
constexpr int KeepDepth = -1;
// Lets the window go before "prefs" is written, and the file settle before
// the game reads it.
constexpr uint32_t SettleMs = 150;
constexpr int EffectVolume = 200, MusicVolume = 100;

struct HotSpotRow {
  int16_t index, x, y, width, height;
  const char* highlightPicture;
};

constexpr HotSpotRow HotSpotRows[] = {
    {LauncherEntry::Play, 150, 194, 77, 34, "gfx\\bbut.tga"},
    {LauncherEntry::Quit, 233, 194, 77, 34, "gfx\\bbut.tga"},
    {LauncherEntry::FullScreenBox, 157, 149, 20, 20, "gfx\\bbutno.tga"},
    {LauncherEntry::OnlineBox, 17, 149, 20, 20, "gfx\\bbutno.tga"},
};
constexpr int16_t UsedHotSpotCount = 5;

// A picture of the launcher, or null when it could not be loaded (the kit has
// shown its message box).
std::unique_ptr<KGraphic> LoadPicture(const char* file) {
  auto picture = std::make_unique<KGraphic>();
  if (!picture->Load(KFiles::ExePath(file).c_str(), true, false, true)) return nullptr;
  return picture;
}

// A sound, or null when it could not be loaded: the launcher then runs silent.
std::unique_ptr<KSample> LoadSound(const char* file, int volume, bool loop) {
  auto sound = std::make_unique<KSample>();
  if (!sound->Load(KFiles::ExePath(file).c_str(), volume, loop)) return nullptr;
  return sound;
}

// The OpenGL probe in a 640 x 480 window, with the no-driver page when only a
// software renderer answers. False when the launcher must end.
bool ProbeOpenGl(LauncherState& state) {
  if (!state.display->Create(ProbeWidth, ProbeHeight, KeepDepth, true, LauncherTitle)) {
    return false;
  }
  if (!state.display->IsHardwareAccelerated() && ShowNoDriverPage(*state.display)) return false;
  return true;
}

// Always windowed, whatever "prefs" says about the game.
bool OpenLauncherWindow(LauncherState& state) {
  state.display.reset();
  state.display = std::make_unique<KDisplay>();
  return state.display->Create(WindowWidth, WindowHeight, KeepDepth, true, LauncherTitle);
}

bool LoadPicturesAndHotSpots(LauncherState& state) {
  ClearHotSpots(state.buttons);
  state.background = LoadPicture("gfx\\blauncher.jpg");
  if (!state.background) return false;
  state.tick = LoadPicture("gfx\\bbutyes.tga");
  if (!state.tick) return false;
  for (const HotSpotRow& row : HotSpotRows) {
    // The whole highlight picture, which is the entry's own.
    SetHotSpot(state.buttons, row.index, 0, 0, row.width, row.height, row.x, row.y, 1, 1, row.index);
  }
  for (const HotSpotRow& row : HotSpotRows) {
    state.highlightPictures[row.index] = LoadPicture(row.highlightPicture);
    if (!state.highlightPictures[row.index]) return false;
  }
  state.buttons.HotSpotCount = UsedHotSpotCount;
  return true;
}

void LoadFontAndSounds(LauncherState& state) {
  KGraphic::SetFilter(false);
  state.LauncherFont =
      std::make_unique<BitmapFont>(KFiles::ExePath("gfx\\font.tga").c_str(), LauncherFontGlyphs());
  state.clickSound = LoadSound("snd\\tik.ogg", EffectVolume, false);
  state.hoverSound = LoadSound("snd\\over.ogg", EffectVolume, false);
  state.music = LoadSound("snd\\Main.ogg", MusicVolume, true);
  state.display->SetClearColor(1, 1, 1, 1);
}

// The font, the pictures and the sounds (the music stops with its sound).
void ReleaseAssets(LauncherState& state) {
  state.LauncherFont.reset();
  state.background.reset();
  state.tick.reset();
  for (std::unique_ptr<KGraphic>& picture : state.highlightPictures) picture.reset();
  ReleasePointerPictures(state.pointer);
  state.clickSound.reset();
  state.hoverSound.reset();
  state.music.reset();
}

void CloseDisplay(LauncherState& state) {
  if (state.display) state.display->Quit();
  state.display.reset();
}

}  // namespace

bool StartUpLauncher(LauncherState& state) {
  KitStartUp();
  KControls::HidePointer();
  state.display = std::make_unique<KDisplay>();
  state.prefs = ReadPrefs();
  if (!ProbeOpenGl(state)) return false;
  if (!OpenLauncherWindow(state)) return false;
  if (!LoadPicturesAndHotSpots(state)) return false;
  LoadFontAndSounds(state);
  if (!LoadPointerPictures(state.pointer)) return false;
  if (state.music) state.music->Play();
  return true;
}

bool RunLauncherFrame(LauncherState& state) {
  if (KControls::KeyDown(KeyId::Escape) || state.PlayChosen) return false;
  state.display->SetView(0, 0, 0, 1.0f, true);
  DrawLauncher(state);
  HandleLauncherInput(state);
  DrawPointer(state.pointer, state.buttons);
  state.display->Flip(true);
  return !state.display->IsClosed();
}

void ExitLauncher(LauncherState& state) {
  ReleaseAssets(state);
  CloseDisplay(state);
  KClock::Wait(SettleMs, false);
  // A "prefs" that cannot be written loses this run's choices; the game is
  // still started and reads the old file or its defaults.
  WritePrefs(state.prefs);
  KClock::Wait(SettleMs, false);
  // By its full path beside the launcher: no shell, no search along PATH.
  // A launcher asked to end (a signal) ends, even after Play.
  if (state.PlayChosen && !KitStopRequested()) KFiles::Open(KFiles::ExePath("game").c_str(), false);
  KitShutDown();
}

void EndLauncherDuringStartUp(LauncherState& state) {
  ReleaseAssets(state);
  CloseDisplay(state);
  KitShutDown();
}

int RunLauncher() {
  LauncherState state;
  // Asked to end before the window was up: nothing chosen, nothing written.
  if (!StartUpLauncher(state) || KitStopRequested()) {
    EndLauncherDuringStartUp(state);
    return 0;
  }
  while (RunLauncherFrame(state)) {
  }
  ExitLauncher(state);
  return 0;
}
