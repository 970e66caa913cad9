#include <cstdio>

#include "platform/audio_mixer.h"
#include "platform/back_end.h"
#include "platform/game_controllers.h"
#include "platform/kit_internal.h"

namespace kit {

KitState& State() {
  static KitState* const state = new KitState;
  return *state;
}

void ResetStateForTests() {
  KitShutDown();
  State() = KitState{};
}

}  // namespace kit

namespace {

// SDL falls back on drivers that show nothing when there is no display; the
// kit treats that as no display, unless such a driver was asked for by name.
bool StartVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (invisible && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("no display to show a window on");
    return false;
  }
  return true;
}

}  // namespace

void KitStartUp() {
  kit::KitState& state = kit::State();
  if (state.started) return;
  state.started = true;
  state.executableDirectory = kit::InstallationFolder();
  kit::StartBackEnd();

  // Each part may be missing on its own: without a display the window cannot
  // be made (Create says so), without a sound device the game runs silent.
  if (SDL_Init(SDL_INIT_EVENTS) != 0)
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
  state.videoUp = state.videoUp || StartVideo();
  if (!state.videoUp) std::fprintf(stderr, "No display: %s\n", SDL_GetError());
  // OpenGL is loaded by the first window that draws with it (KDisplay::Create):
  // where frames are composed with pixman it is never loaded.
  // Gamepads present now are announced as plugged in by the first events.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "No gamepads: %s\n", SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    state.audio.mixer = AudioMixer::Open();
  } else {
    std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
  }
  // On the desktop libcurl is loaded and started by the first web request (kit::Curl).
}

void KitShutDown() {
  kit::KitState& state = kit::State();
  if (!state.started) return;
  delete state.audio.mixer;
  state.audio.mixer = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  kit::CloseControllers();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  kit::StopBackEnd();
  // The windows are gone by now (each KDisplay closes its own). The display
  // connection itself is left for the end of the process: closing it unloads
  // the OpenGL driver, and the driver's caches would then be reported as lost
  // memory by leak checkers although the process is about to end anyway.
  state.started = false;
}
