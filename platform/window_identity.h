// How desktops tell our windows apart: the window class, which must match the
// menu entry's StartupWMClass so both programs' windows group under it, and
// the window icon.
#pragma once

#include <SDL.h>

namespace kit {

// Names the class of every window to come. Call before SDL's video starts:
// X11 takes the class then. Variables the player set themselves still win.
void NameWindowClass();

// Gives the window the application icon, "gfx/icon.tga" beside the program;
// without that file the window keeps the desktop's default icon.
void SetApplicationIcon(SDL_Window* window);

}  // namespace kit
