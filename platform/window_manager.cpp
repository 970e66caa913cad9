#include "platform/window_manager.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kit {

bool WindowManagerRuns() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return true;
  // A connection of its own to the server SDL uses (DISPLAY): SDL's shows
  // only through a window, and this decides how the window is made.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  bool runs = false;
  if (check != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    runs = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                              &format, &count, &left, &data) == Success &&
           type == XA_WINDOW && count == 1;
    if (data) XFree(data);
  }
  XCloseDisplay(display);
  return runs;
}

}  // namespace kit
