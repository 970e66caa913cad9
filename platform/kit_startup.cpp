#include <cstdio>

#include "platform/audio_mixer.h"
#include "platform/curl_library.h"
#include "platform/exe_path.h"
#include "platform/game_controllers.h"
#include "platform/kit_internal.h"
#include "platform/stop_signals.h"
#include "platform/window_identity.h"

namespace kit {

KitState& State() {
  static KitState state;
  return state;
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
  state.executableDirectory = ExecutableDirectory();

  // SDL would turn SIGTERM and SIGINT into a quit event, which the programs
  // cannot tell from a closed window (the launcher's driver page takes that
  // for a click): the kit catches them itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  kit::CatchStopSignals();

  // Each part may be missing on its own: without a display the window cannot
  // be made (Create says so), without a sound device the game runs silent.
  kit::NameWindowClass();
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
    state.mixer = AudioMixer::Open();
  } else {
    std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
  }
  // libcurl is loaded and started by the first web request (kit::Curl).
}

void KitShutDown() {
  kit::KitState& state = kit::State();
  if (!state.started) return;
  delete state.mixer;
  state.mixer = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  kit::CloseControllers();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  kit::StopCurl();
  // The windows are gone by now (each KDisplay closes its own). The display
  // connection itself is left for the end of the process: closing it unloads
  // the OpenGL driver, and the driver's caches would then be reported as lost
  // memory by leak checkers although the process is about to end anyway.
  state.started = false;
}
