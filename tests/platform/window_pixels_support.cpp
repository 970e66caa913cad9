// Reading a window back from the X server. Apart from the window fixture,
// whose name X's own Window type would clash with.
#include "window_pixels.h"

// Before X's headers, whose macros (None, Bool) would break its own.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/kit_internal.h"

#include <X11/Xutil.h>

namespace {

// The X connection and window of the current kit window, or false.
bool CurrentXWindow(SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  const KDisplay::Impl* display = kit::CurrentDisplayImpl();
  SDL_Window* window = display ? display->window : nullptr;
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void PaintWindowOnServer(const Rgba& colour) {
  SDL_SysWMinfo info;
  if (!CurrentXWindow(info)) {
    ADD_FAILURE() << "no X11 window to paint";
    return;
  }
  Display* x = info.info.x11.display;
  GC gc = XCreateGC(x, info.info.x11.window, 0, nullptr);
  XSetForeground(x, gc, static_cast<unsigned long>(colour.r) << 16 | colour.g << 8 | colour.b);
  XWindowAttributes attributes{};
  XGetWindowAttributes(x, info.info.x11.window, &attributes);
  XFillRectangle(x, info.info.x11.window, gc, 0, 0, static_cast<unsigned>(attributes.width),
                 static_cast<unsigned>(attributes.height));
  XFreeGC(x, gc);
  XSync(x, False);
}

// What the window shows in a rectangle, the top row first.
std::vector<Rgba> WindowPixels(int x, int y, int width, int height) {
  std::vector<Rgba> pixels;
  SDL_SysWMinfo info;
  if (!CurrentXWindow(info)) {
    ADD_FAILURE() << "no X11 window to read";
    return pixels;
  }
  // Asked on the connection the frames went out on, so they have all arrived.
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) {
    ADD_FAILURE() << "the window could not be read";
    return pixels;
  }
  pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      pixels.push_back(Rgba{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                            static_cast<std::uint8_t>(pixel), 255});
    }
  XDestroyImage(image);
  return pixels;
}
