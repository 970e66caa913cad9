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
  GLuint frameBuffer = 0;     // the logical frame is drawn here
  GLuint frameTexture = 0;    // its colour
  GLuint shownTexture = 0;    // a copy of the frame last shown
  GLuint shownFrameBuffer = 0;  // reads shownTexture back (screen grabs)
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
};
const FrameBufferCalls& FrameBuffers();

// The innards of KDisplay::Current(), or null.
KDisplay::Impl* CurrentDisplayImpl();

// The window's logical point under the pointer.
void PointerInLogicalPixels(int& x, int& y);

}  // namespace kit
