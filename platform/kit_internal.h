// What the kit's own files share with each other. Not for game code.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <memory>

#include "platform/draw_list.h"
#include "platform/frame_lists.h"
#include "platform/frame_presenter.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "platform/pixman_frames.h"

namespace kit {

// Window events: one, or every pending one. Both keep the current
// display's closed and background flags up to date.
bool ProcessOnePendingEvent();
void ProcessPendingEvents();

// The input side of the event pump (controls.cpp): notes the presses of the
// mouse button, the keys and the gamepads so that a look finds them.
void NoteInputEvent(const SDL_Event& event);
// A press of a key id, from the keyboard or a gamepad.
void NoteKeyPress(int keyId);
// A frame was shown: presses that waited through the next frame lapse.
void NoteFrameShown();
// A window of ours was made or destroyed: presses made on the old one are
// forgotten, and the button is up.
void ForgetPresses();

}  // namespace kit

// The display's innards, shared with the pictures (which record their draws
// into its frame and render its last shown frame for grabs).
struct KDisplay::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int width = 0;   // logical size
  int height = 0;
  bool closed = false;
  bool inBackground = false;  // lost the keyboard focus and not yet regained it
  bool hardwareAccelerated = false;
  float clearColour[4] = {0, 0, 0, 1};
  kit::DrawView view;         // the view set last, in force for the draws that follow
  kit::FrameLists frames;     // the frame being drawn and the frames shown last
  kit::FramePresenter presenter;
  // Where OpenGL would only be software, frames are composed with pixman
  // and shown through the window's surface instead (no context then); null
  // for OpenGL's frames, and always in the browser.
  std::unique_ptr<kit::PixmanFrames> pixmanFrames;
  Uint32 lastFlipTicks = 0;
  bool flippedOnce = false;
};

namespace kit {

// The current display's framebuffer calls (FrameBufferCalls).
const FrameBufferCalls& FrameBuffers();

// The innards of KDisplay::Current(), or null.
KDisplay::Impl* CurrentDisplayImpl();

// The window's logical point under the pointer.
void PointerInLogicalPixels(int& x, int& y);
// The same for a point of the window (an event's position).
void WindowPointInLogicalPixels(int windowX, int windowY, int& x, int& y);

}  // namespace kit
