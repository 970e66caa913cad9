// The signs of the OpenGL driver that can be read without loading it: the
// X server's extensions, the render nodes and Mesa's own switch.
#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/frame_choice.h"
#include "platform/kit_state.h"

namespace kit {

namespace {

bool HasRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

bool HasExtension(Display* display, const char* name) {
  int opcode = 0, firstEvent = 0, firstError = 0;
  return XQueryExtension(display, name, &opcode, &firstEvent, &firstError) == True;
}

}  // namespace

DriverSigns ReadDriverSigns() {
  DriverSigns signs;
  signs.alwaysSoftware = MesaAlwaysSoftware(std::getenv("LIBGL_ALWAYS_SOFTWARE"));
  signs.renderNode = HasRenderNode();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return signs;
  signs.x11 = true;
  // A connection of its own: SDL shows its own only through a window, and
  // the window's kind (OpenGL or not) depends on the answer. The same
  // server as SDL's, from DISPLAY.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return signs;
  signs.directRendering = HasExtension(display, "DRI3") || HasExtension(display, "DRI2");
  signs.nvidiaGlx = HasExtension(display, "NV-GLX");
  XCloseDisplay(display);
  return signs;
}

const DriverSigns& Signs() {
  FrameBackEndState& state = State().frameBackEnds;
  if (!state.signsRead) {
    state.signs = ReadDriverSigns();
    state.signsRead = true;
  }
  return state.signs;
}

}  // namespace kit
