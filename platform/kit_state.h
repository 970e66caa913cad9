// The real kit's state for the run, in one record: everything its files keep
// between calls. Each part belongs to one file, which alone changes it; the
// others read it through that file's functions. Not for game code.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <bitset>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
// The browser edition asks the page's own fetch, not libcurl.
#include "platform/curl_library.h"
#endif
#include "platform/frame_choice.h"
#include "platform/frame_recording.h"
#include "platform/input_latch.h"
#include "platform/kit.h"

class AudioMixer;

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

// The window (display.cpp).
struct DisplayState {
  // The display created last and not yet destroyed (KDisplay::Current), and
  // its innards: the pictures draw into its frame, the input reads its window.
  KDisplay* current = nullptr;
  KDisplay::Impl* currentImpl = nullptr;
  // The driver's framebuffer calls, looked up again by each display made;
  // the presenter, the kept bottom and the grabs call them.
  FrameBufferCalls frameBuffers;
};

// The pictures (graphic.cpp).
struct PictureState {
  // Filtering of pictures loaded from now on (KGraphic::SetFilter): a
  // setting of the program, not of one picture; the games ask for nearest.
  bool linearFiltering = true;
};

// The left mouse button and the presses (controls.cpp), from the events of
// the current window only. They outlive the looks that read them: a press
// waits for the next look, whichever screen makes it.
struct InputState {
  // A press on the current window not yet followed by its release. A window
  // starts with the button up, so a release made while no window of ours
  // existed (the launcher's probe window goes on the press that leaves the
  // driver page) cannot leave it held for good. Neither SDL's own state
  // (which keeps such a button down) nor the system's global state (which X
  // caches between pointer motions, so it lags behind a click made without
  // moving) is read.
  bool buttonHeld = false;
  // The presses of the button and the keys not yet looked at.
  InputLatches latches;
  // Where the press the last look took was made: until the next look or the
  // next frame shown, the pointer reads as there, so a click acts where it
  // was made even when the pointer has moved on by the time a slow frame
  // looks.
  std::optional<PressPoint> pressLookedAt;
};

// One gamepad the kit has opened.
struct OpenController {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;  // SDL's id of the device, which its events name
  // The key ids its buttons hold down: a button's release is known only from
  // its event, and a press counts once however long the button is held.
  std::bitset<KeyId::Last + 1> buttonsHeld;
  int stickX = 0;  // StickDirection of each axis of the left stick
  int stickY = 0;
};

// The gamepads (game_controllers.cpp).
struct GamepadState {
  // Opened when plugged in (or found at start-up), until pulled out or the
  // kit shuts down; what each holds stands for keys held.
  std::vector<OpenController> open;
};

// Sound (kit_startup.cpp opens the mixer, sample.cpp plays on it). Only the
// game's thread reads this part: SDL's audio callback is handed the mixer
// itself, and the mixer keeps its voices under the device's lock.
struct AudioState {
  // Null when there is no audio device; from start-up to shut-down.
  AudioMixer* mixer = nullptr;
  // Percent factors for music and effects, kit-wide (KSample::SetGlobalVolumes):
  // the player's setting, applied to every sound played from then on.
  int musicVolume = 100;
  int effectsVolume = 100;
};

// The ways of making frames and their recorder: the driver's signs
// (driver_signs.cpp) and the recording (frame_recording.cpp).
struct FrameBackEndState {
  // The signs of the OpenGL driver that tell software before any OpenGL is
  // loaded, read by the first window that asks for them (Signs) and kept for
  // the run: they cost a connection to the X server. The browser reads none.
  bool signsRead = false;
  DriverSigns signs;
  // Whether ROTARIX_RECORD_FRAMES was looked at, by the first drawing call
  // (Recorder); and the recorder, which records only when it named a file it
  // could write, until the end of the run.
  bool recorderChecked = false;
  FrameRecorder recorder;
};

#ifndef __EMSCRIPTEN__
// libcurl (curl_library.cpp), loaded by the first web request after a
// start-up rather than at start-up.
struct CurlState {
  bool tried = false;    // the first request tried to load it
  bool started = false;  // loaded, every call found and its global state started
  void (*globalCleanup)() = nullptr;  // called by the shut-down once started
  CurlCalls calls;                    // what the requests call, while started
};
#endif

struct KitState {
  // Where the programs' files are (KFiles::ExePath): beside the executable,
  // found at start-up or by the first look.
  std::string executableDirectory;
  // Between KitStartUp and KitShutDown.
  bool started = false;
  // SDL's video and the OpenGL library: started by the first start-up and
  // kept to the end of the process (closing the display connection unloads
  // the driver), so a window closed and opened again finds the same driver.
  bool videoUp = false;
  bool openGlLoaded = false;
  // Set by the handler of SIGTERM and SIGINT (stop_signals.cpp), read by
  // the loops: the one thing a handler may safely do is set a flag of this
  // type. The request lasts for the rest of the process.
  volatile std::sig_atomic_t stopRequested = 0;

  DisplayState display;
  PictureState pictures;
  InputState input;
  GamepadState gamepads;
  AudioState audio;
  FrameBackEndState frameBackEnds;
#ifndef __EMSCRIPTEN__
  CurlState curl;
#endif
};

// The one record, made by the first call and never destroyed, so that kit
// objects held by static records can still be released at the program's
// exit. KitStartUp makes it before anything else (the signal handler only
// reads it).
KitState& State();

// Shuts the kit down (KitShutDown) and returns every field to its start
// value, as in a process that has not started the kit yet; for tests, with
// every display destroyed.
void ResetStateForTests();

}  // namespace kit
