// What the kit does differently on the desktop and in the browser. The rest
// of the kit is one code for both; each back end defines these in files of
// its own, chosen at link time:
//   platform/desktop_back_end.cpp  Linux: X11 or Wayland, desktop OpenGL 2.1
//                                  or, where OpenGL would only be software,
//                                  frames composed with pixman (pixman_*.cpp,
//                                  driver_signs.cpp, window_manager.cpp),
//                                  signals, processes, libcurl
//   platform/browser/              a web page: WebGL through emscripten's
//                                  fixed-function emulation, the page's
//                                  animation frames, fetch, storage, dialogs
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/frame_choice.h"
#include "platform/kit_internal.h"
#include "platform/pixman_frames.h"
#include "platform/sub_buffer_copy.h"

namespace kit {

// Before SDL starts (the desktop catches the stop signals and names the
// window class then) and after its parts have stopped.
void StartBackEnd();
void StopBackEnd();

// The folder that holds the installation data (gfx/, snd/): on the desktop
// the running program's own folder.
std::string InstallationFolder();

// How a new display's frames are made (frame_choice.h), from the renderer's
// names once an OpenGL context was made (null before). The desktop reads
// ROTARIX_FRAMES and the driver's signs, and composes frames with pixman
// where OpenGL would only be software; the browser always draws with WebGL,
// hardware accelerated as the renderer's names say.
FrameChoice ChooseFramesHere(const RendererNames* names);

// Makes the window: with `openGl`, asking for the OpenGL context the drawing
// code needs, otherwise for frames composed with pixman. On the desktop a
// centred window of the logical size, or the desktop's size in full screen;
// in the browser the page's canvas, which the page sizes (windowed has no
// meaning there). Null on failure.
SDL_Window* MakeGameWindow(int width, int height, bool windowed, const char* title, bool openGl);

// Frames composed with pixman in a window made for them (MakeGameWindow
// without `openGl`); null when the window gives no surface to compose on.
// The browser has no pixman, and ChooseFramesHere never asks for these
// there: null.
std::unique_ptr<PixmanFrames> StartPixmanFrames(SDL_Window* window, int width, int height);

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
