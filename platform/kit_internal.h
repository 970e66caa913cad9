// What the kit's own files share with each other. Not for game code.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <string>

#include "platform/kit.h"

class AudioMixer;

namespace kit {

// The kit's internal state for the run, set up by KitStartUp.
struct KitState {
  std::string executableDirectory;
  bool started = false;
  bool videoUp = false;
  bool openGlLoaded = false;
  AudioMixer* mixer = nullptr;  // null when there is no audio device
};
KitState& State();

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

// The display's innards, shared with the pictures (which draw into its
// frame and copy its last shown frame).
struct KDisplay::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int width = 0;   // logical size
  int height = 0;
  bool closed = false;
  bool inBackground = false;  // lost the keyboard focus and not yet regained it
  bool hardwareAccelerated = false;
  float clearColour[4] = {0, 0, 0, 1};
  // Two logical frames take turns, as the two buffers of a double-buffered
  // window do: one is drawn while the other holds the frame last shown, so
  // screen grabs read that one and no frame is ever copied for them.
  GLuint frameBuffer = 0;       // the logical frame is drawn here
  GLuint frameTexture = 0;      // its colour
  GLuint shownFrameBuffer = 0;  // the frame last shown (screen grabs read it)
  GLuint shownTexture = 0;      // its colour
  Uint32 lastFlipTicks = 0;
  bool flippedOnce = false;
};

namespace kit {

// Framebuffer object entry points (GL 3.0 or ARB/EXT_framebuffer_object),
// looked up when the display is created.
struct FrameBufferCalls {
  void(APIENTRY* genFramebuffers)(GLsizei, GLuint*) = nullptr;
  void(APIENTRY* deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
  void(APIENTRY* bindFramebuffer)(GLenum, GLuint) = nullptr;
  void(APIENTRY* framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
  GLenum(APIENTRY* checkFramebufferStatus)(GLenum) = nullptr;
  // Optional (GL 3.0, ARB_framebuffer_object or EXT_framebuffer_blit): null
  // when the driver has none, and the frame is then shown as a textured quad.
  void(APIENTRY* blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                  GLenum) = nullptr;
};
const FrameBufferCalls& FrameBuffers();

// The innards of KDisplay::Current(), or null.
KDisplay::Impl* CurrentDisplayImpl();

// The window's logical point under the pointer.
void PointerInLogicalPixels(int& x, int& y);
// The same for a point of the window (an event's position).
void WindowPointInLogicalPixels(int windowX, int windowY, int& x, int& y);

}  // namespace kit
