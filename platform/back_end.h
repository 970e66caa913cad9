// What the kit does differently on the desktop and in the browser. The rest
// of the kit is one code for both; each back end defines these in files of
// its own, chosen at link time:
//   platform/desktop_back_end.cpp  Linux: X11 or Wayland, desktop OpenGL 2.1,
//                                  signals, processes, libcurl
//   platform/browser/              a web page: WebGL through emscripten's
//                                  fixed-function emulation, the page's
//                                  animation frames, fetch, storage, dialogs
#pragma once

#include <SDL.h>

#include <string>

#include "platform/kit_internal.h"
#include "platform/sub_buffer_copy.h"

namespace kit {

// Before SDL starts (the desktop catches the stop signals and names the
// window class then) and after its parts have stopped.
void StartBackEnd();
void StopBackEnd();

// The folder that holds the installation data (gfx/, snd/): on the desktop
// the running program's own folder.
std::string InstallationFolder();

// Asks for the OpenGL context the drawing code needs and makes the window
// for it: on the desktop a centred window of the logical size, or the
// desktop's size in full screen; in the browser the page's canvas, which
// the page sizes (windowed has no meaning there). Null on failure.
SDL_Window* MakeGameWindow(int width, int height, bool windowed, const char* title);

// Looks up the framebuffer object calls for the current context; false when
// the driver has none.
bool LookUpFrameBufferCalls(FrameBufferCalls& calls);

// Waits until the next frame may be shown, at least kShortestFrameMs after
// the previous one: the desktop sleeps, the browser waits for the page's
// next animation frame (none come while the page is hidden).
inline constexpr Uint32 kShortestFrameMs = 14;
void PaceFrame(KDisplay::Impl& display);

// FindSubBufferCopy (sub_buffer_copy.h) is the back end's too.

}  // namespace kit
