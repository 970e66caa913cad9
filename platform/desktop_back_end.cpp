// The desktop's side of the kit (see back_end.h): X11 or Wayland through SDL,
// desktop OpenGL 2.1 with GLX's entry points or frames composed with pixman,
// the stop signals and libcurl.
#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/back_end.h"
#include "platform/curl_library.h"
#include "platform/exe_path.h"
#include "platform/pixman_presenter.h"
#include "platform/stop_signals.h"
#include "platform/window_identity.h"
#include "platform/window_manager.h"

namespace kit {

namespace {

using QueryExtensions = const char* (*)(Display*, int);

template <typename Function>
bool LookUp(Function& function, const std::string& name) {
  function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name.c_str()));
  return function != nullptr;
}

bool HasWord(const char* words, const char* word) {
  const std::size_t length = std::strlen(word);
  for (const char* at = words; at && (at = std::strstr(at, word)); at += length)
    if ((at == words || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}

// Full screen without changing the display mode. The window is also made
// desktop sized and borderless from the start: without a window manager
// nobody would carry out the full-screen request, and the picture would be
// scaled for a screen-sized window that never grew. Without one the
// request is not made at all: SDL would wait a tenth of a second for the
// answer that never comes.
SDL_Window* CreateDesktopWindow(const char* title, Uint32 kind) {
  SDL_DisplayMode desktop{};
  int desktopWidth = 640;
  int desktopHeight = 480;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    desktopWidth = desktop.w;
    desktopHeight = desktop.h;
  }
  const Uint32 fullScreen = WindowManagerRuns() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  return SDL_CreateWindow(title, 0, 0, desktopWidth, desktopHeight,
                          kind | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_BORDERLESS | fullScreen);
}

}  // namespace

void StartBackEnd() {
  // SDL would turn SIGTERM and SIGINT into a quit event, which the programs
  // cannot tell from a closed window (the launcher's driver page takes that
  // for a click): the kit catches them itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchStopSignals();
  NameWindowClass();
}

void StopBackEnd() { StopCurl(); }

std::string InstallationFolder() { return ExecutableDirectory(); }

FrameChoice ChooseFramesHere(const RendererNames* names) {
  const FramesAsked asked = FramesAskedFor(std::getenv("ROTARIX_FRAMES"));
  // Asked for OpenGL, the signs are not read at all.
  const DriverSigns signs = asked == FramesAsked::OpenGl ? DriverSigns{} : Signs();
  return ChooseFrames(asked, signs, names);
}

// Windowed: captioned, centred, of the logical size.
SDL_Window* MakeGameWindow(int width, int height, bool windowed, const char* title, bool openGl) {
  if (openGl) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  } else {
    PrepareWindowSurfaces();
  }
  const Uint32 kind = openGl ? SDL_WINDOW_OPENGL : 0;
  return windowed ? SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     kind | SDL_WINDOW_ALLOW_HIGHDPI)
                  : CreateDesktopWindow(title, kind);
}

std::unique_ptr<PixmanFrames> StartPixmanFrames(SDL_Window* window, int width, int height) {
  auto presenter = std::make_unique<PixmanPresenter>();
  if (!presenter->Start(window, width, height)) return nullptr;
  return presenter;
}

// GLX hands out an entry point for any name, supported or not, so the
// driver's version and extensions decide which names are real.
bool LookUpFrameBufferCalls(FrameBufferCalls& calls) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const bool core = (version && version[0] >= '3' && version[0] <= '9' && version[1] == '.') ||
                    SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object");
  if (!core && !SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object")) return false;
  const std::string suffix = core ? "" : "EXT";
  calls.blitFramebuffer = nullptr;
  if (core || SDL_GL_ExtensionSupported("GL_EXT_framebuffer_blit"))
    LookUp(calls.blitFramebuffer, "glBlitFramebuffer" + suffix);
  return LookUp(calls.genFramebuffers, "glGenFramebuffers" + suffix) &&
         LookUp(calls.deleteFramebuffers, "glDeleteFramebuffers" + suffix) &&
         LookUp(calls.bindFramebuffer, "glBindFramebuffer" + suffix) &&
         LookUp(calls.framebufferTexture2D, "glFramebufferTexture2D" + suffix) &&
         LookUp(calls.checkFramebufferStatus, "glCheckFramebufferStatus" + suffix);
}

// Sleeps what is left of the shortest frame since the previous flip.
void PaceFrame(KDisplay::Impl& impl) {
  if (impl.flippedOnce) {
    const Uint32 elapsed = SDL_GetTicks() - impl.lastFlipTicks;
    if (elapsed < kShortestFrameMs) SDL_Delay(kShortestFrameMs - elapsed);
  }
  impl.lastFlipTicks = SDL_GetTicks();
  impl.flippedOnce = true;
}

SubBufferCopy FindSubBufferCopy(SDL_Window* window) {
  SubBufferCopy found;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return found;
  const auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  Display* display = info.info.x11.display;
  if (!query || !HasWord(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return found;
  found.copy = reinterpret_cast<decltype(found.copy)>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  found.display = display;
  found.window = info.info.x11.window;
  return found;
}

}  // namespace kit
