// Reading a window back from the X server. Apart from the window fixture,
// whose name X's own Window type would clash with.
#include "window_pixels.h"

// Before X's headers, whose macros (None, Bool) would break its own.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

// What the window shows in a rectangle, the top row first.
std::vector<Rgba> WindowPixels(int x, int y, int width, int height) {
  std::vector<Rgba> pixels;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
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
