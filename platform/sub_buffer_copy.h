// Showing part of the back buffer without swapping it, where the window's
// driver can (GLX_MESA_copy_sub_buffer). Found by the back end (back_end.h).
#pragma once

#include <SDL.h>

namespace kit {

struct SubBufferCopy {
  void (*copy)(void*, unsigned long, int, int, int, int) = nullptr;
  void* display = nullptr;
  unsigned long window = 0;

  explicit operator bool() const { return copy != nullptr; }
  // The box with its bottom-left corner at (x, y), rows counted from the bottom.
  void Show(int x, int y, int width, int height) const { copy(display, window, x, y, width, height); }
};

// The window's, or none when its driver cannot.
SubBufferCopy FindSubBufferCopy(SDL_Window* window);

}  // namespace kit
