// The browser's side of the kit (see platform/back_end.h): the page's canvas
// with WebGL 1 under emscripten's emulation of fixed-function OpenGL, and
// the page's animation frames.
#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/stat.h>

#include <string>

#include "platform/back_end.h"
#include "platform/browser/browser_page.h"

namespace {

// Where the page's preloaded installation data lies in the program's files.
constexpr const char* kInstallationFolder = "/rotarix";

template <typename Function>
bool LookUp(Function& function, const char* name) {
  function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
  return function != nullptr;
}

}  // namespace

namespace kit {

void StartBackEnd() {
  // The installation is read only, as a system-wide install is: the player's
  // "prefs" then live in their configuration folder, which the page keeps in
  // the browser's storage across visits.
  chmod(kInstallationFolder, 0555);
}

void StopBackEnd() { rotarix_game_ended(); }

std::string InstallationFolder() { return kInstallationFolder; }

// WebGL is the page's only way to draw: asked for as a desktop player asks
// for OpenGL, so the renderer's names alone say whether it is accelerated.
FrameChoice ChooseFramesHere(const RendererNames* names) {
  return ChooseFrames(FramesAsked::OpenGl, DriverSigns{}, names);
}

// WebGL 1 is OpenGL ES 2.0, over which emscripten emulates the fixed
// function the drawing code uses. The canvas fills the page's game area
// (the page's style sizes it): resizable, so SDL follows its size, and at
// the screen's own pixel density, so the picture is scaled once, sharply.
SDL_Window* MakeGameWindow(int width, int height, bool /*windowed*/, const char* title, bool openGl) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const Uint32 kind = openGl ? SDL_WINDOW_OPENGL : 0;
  return SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                          kind | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
}

// No pixman in the page: every frame is drawn with WebGL.
std::unique_ptr<PixmanFrames> StartPixmanFrames(SDL_Window* /*window*/, int /*width*/, int /*height*/) {
  return nullptr;
}

// Framebuffer objects are core in OpenGL ES 2.0; a blit is not, so the kept
// bottom run turns itself off and the scaled copy draws a quad.
bool LookUpFrameBufferCalls(FrameBufferCalls& calls) {
  calls.blitFramebuffer = nullptr;
  return LookUp(calls.genFramebuffers, "glGenFramebuffers") &&
         LookUp(calls.deleteFramebuffers, "glDeleteFramebuffers") &&
         LookUp(calls.bindFramebuffer, "glBindFramebuffer") &&
         LookUp(calls.framebufferTexture2D, "glFramebufferTexture2D") &&
         LookUp(calls.checkFramebufferStatus, "glCheckFramebufferStatus");
}

// The browser shows what was drawn when the program next gives the page
// back its main thread: the wait for the next animation frame does both.
void PaceFrame(KDisplay::Impl& impl) {
  rotarix_wait_frame(kShortestFrameMs);
  impl.lastFlipTicks = SDL_GetTicks();
  impl.flippedOnce = true;
}

SubBufferCopy FindSubBufferCopy(SDL_Window* /*window*/) { return SubBufferCopy{}; }

}  // namespace kit

// No signals reach a page; closing its tab ends it outright.
bool KitStopRequested() { return false; }
