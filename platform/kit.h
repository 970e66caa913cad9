// The kit: the small platform vocabulary that both programs use for the window,
// drawing, pictures, sound, input, clock, files and HTTP.
//
// Two back ends implement this header and are chosen at link time:
//   platform/        the real one, on SDL2, OpenGL 2.1 (fixed function), stb_image,
//                    libvorbisfile and libcurl; in the browser edition the same
//                    kit on WebGL with platform/browser/ (see back_end.h);
//   tests/fake_kit/  a recording fake for tests: no window, no audio, a manual
//                    clock, scripted input and HTTP answers from a table.
// Game code uses only this vocabulary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Key ids of the kit. A gamepad stands in for some keys: its D-pad and left
// stick are the arrow keys and its A button is Enter; its B, shoulder and
// Start buttons have ids of their own.
namespace KeyId {
inline constexpr int Space = 4;
inline constexpr int Enter = 7;  // the main Return key and the keypad's Enter
inline constexpr int Backspace = 22;
inline constexpr int Escape = 24;
inline constexpr int LetterA = 25;  // A..Z are 25..50
inline constexpr int LetterZ = 50;
inline constexpr int E = LetterA + 4;
inline constexpr int Q = LetterA + 16;
inline constexpr int Up = 51;
inline constexpr int Down = 52;
inline constexpr int Left = 53;
inline constexpr int Right = 54;
inline constexpr int Tab = 55;
inline constexpr int Shift = 56;  // either Shift key
inline constexpr int PageUp = 57;
inline constexpr int PageDown = 58;
inline constexpr int PadBack = 59;  // the gamepad's B button
inline constexpr int PadLeftShoulder = 60;
inline constexpr int PadRightShoulder = 61;
inline constexpr int PadStart = 62;
inline constexpr int Last = PadStart;  // ids run from 0 to Last
}  // namespace KeyId

// Kit start-up: remembers the executable's directory (KFiles::ExePath) and
// starts the libraries the kit stands on. Call once, first thing in main.
void KitStartUp();
// Kit shut-down: stops audio and the libraries. Call once, last thing.
void KitShutDown();
// True once the system has asked the program to end (SIGTERM, or SIGINT from
// Ctrl+C), from KitStartUp on. From then on the display reports closed,
// waits that process window events return early, and no HTTP request is
// made or finished, so every loop of the programs comes to its end.
bool KitStopRequested();

class KDisplay {
 public:
  KDisplay();
  ~KDisplay();
  KDisplay(const KDisplay&) = delete;
  KDisplay& operator=(const KDisplay&) = delete;

  // Opens an OpenGL window with a logical client area of width x height.
  // Windowed: a captioned, centred, fixed-size window. Full screen: desktop
  // full screen with the picture scaled to fit, black bars around it.
  // depth is accepted for compatibility and otherwise ignored.
  // Returns false on any window or OpenGL failure (after a message box for
  // OpenGL failures).
  bool Create(int width, int height, int depth, bool windowed, const char* title);
  // False when only a software renderer is available.
  bool IsHardwareAccelerated() const;
  // Shows the frame: the draws since the last flip are rendered now, only
  // where they differ from the frame on the screen (a frame equal to it is
  // not rendered or shown again). Frames are at least 14 ms apart (by
  // sleeping; in a page by waiting for its animation frames). With
  // waitWhileInactive, blocks without using CPU while the window is not in
  // front (a page: while it is hidden or its browser window is not in front).
  void Flip(bool waitWhileInactive);
  bool IsClosed() const;
  // Marks the display closed (IsClosed becomes true).
  void Quit();
  // Processes at most one pending window event.
  void PumpMessages();
  void SetClearColor(float r, float g, float b, float a);
  // Orthographic screen view rotated by angle degrees and scaled by zoom about
  // the screen centre, then moved by (dx, dy); clears when clear is true.
  void SetView(float dx, float dy, float angle, float zoom, bool clear);
  // SetView(0, 0, 0, 1, false).
  void ResetView();

  // The display created last and not yet destroyed, or null. The kit's other
  // objects (pictures, input) work against it.
  static KDisplay* Current();

  struct Impl;

 private:
  Impl* impl_;
};

class KGraphic {
 public:
  KGraphic();
  ~KGraphic();
  KGraphic(const KGraphic&) = delete;
  KGraphic& operator=(const KGraphic&) = delete;

  // Loads a picture: TGA (24/32 bit, also run-length encoded) when the path
  // contains ".tga", JPEG otherwise (always opaque). On failure a message box
  // with the path as caption and "file not found or out of memory" or
  // "Non supported Format", and false.
  bool Load(const char* path, bool withAlpha, bool keepPixels, bool sized8bit);
  // Filtering of pictures loaded afterwards: false nearest, true linear.
  static void SetFilter(bool linear);

  // The source rectangle (right/bottom exclusive) at natural size, its
  // top-left corner at (dx, dy): opaque, or blended with the picture's alpha.
  void DrawRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                  bool flipX = false, bool flipY = false);
  void DrawRegionBlended(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                         bool flipX = false, bool flipY = false);
  // Blended, rotated by angle degrees and scaled by zoom about the region's
  // centre, colour modulated by alpha; nothing when zoom is 0 or alpha <= 0.
  void DrawRegionFx(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                    float angle, float zoom, float alpha, bool flipX = false,
                    bool flipY = false);
  // Untextured rectangle (x2, y2 exclusive) in a colour; opaque when a is 1.
  static void FillRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                       float a);
  // Copies the frame last shown on the screen (pointer included) into this
  // picture, screen sized (640 x 480 logical pixels).
  bool GrabScreen();

  int Width() const;
  int Height() const;

  struct Impl;

 private:
  Impl* impl_;
};

// The screens look at the mouse button and the keys once a frame. So that no
// press is lost between two looks (a tap, a click sent as press and release
// together, a frame made slow by a busy machine), a look reports the button
// or key held when it is held now or when a press arrived since the last
// look, even one already let go; the release then shows at the next look.
// Each look takes one press: two clicks between two looks are seen by two
// looks. Presses lapse once a whole frame after their own has been shown
// without a look taking one: presses made while a screen was not looking do
// not pile up.
class KControls {
 public:
  // Pointer in logical window pixels (y downwards). After a look that took a
  // press, where that press was made, until the next look or frame shown.
  static int MouseX();
  static int MouseY();
  // A look at the left button: held now or pressed since the last look.
  static bool MouseDown();
  // The left button held at this moment, without looking: a press since the
  // last look neither counts nor is used up. For waits for the release.
  static bool MouseStillDown();
  // A look at a key (kit key id): held now or pressed since the last look.
  static bool KeyDown(int keyId);
  // A look at a key that counts presses only: true when a press arrived
  // since the last look (which it takes), not for a key merely held. One
  // press is one step for the keys that move a focus or a row.
  static bool KeyPressed(int keyId);
  // Waits until the key is up at this moment (pumping events and sleeping
  // meanwhile); presses made during the wait stay for the next look. Also
  // ends when the window closes.
  static void WaitKeyReleased(int keyId);
  // Hides the system cursor for good.
  static void HidePointer();
};

class KSample {
 public:
  KSample();
  ~KSample();
  KSample(const KSample&) = delete;
  KSample& operator=(const KSample&) = delete;

  // Decodes the whole sound into memory: ".ogg" as Ogg Vorbis, WAV otherwise.
  // Heard level = volume x global volume / 100, capped at 99.
  bool Load(const char* path, int volume, bool loop);
  // Starts the sound from its beginning (restarting it if it is sounding).
  void Play();
  // Percent factors for music and for effects (100 until set); a negative
  // value leaves that one unchanged.
  static void SetGlobalVolumes(int music, int effects);
  // Music: read whole into memory and streamed; volume 80 unless set.
  bool LoadStream(const char* path);
  void PlayStream(bool loop);

  struct Impl;

 private:
  Impl* impl_;
};

// The heard level of a sound: volume x global volume / 100, capped at 99.
int HeardLevel(int volume, int globalVolume);

class KClock {
 public:
  static uint32_t Milliseconds();
  // Waits ms milliseconds by sleeping; with pump, window events are processed
  // meanwhile.
  static void Wait(uint32_t ms, bool pump);
};

class KFiles {
 public:
  // The path of name in the executable's directory: one leading '/', ':' or
  // '\' dropped, every '\' turned into '/', case kept.
  static std::string ExePath(const char* name);
  // Opens a program (absolute path, started directly, no shell) or a web
  // address (through xdg-open, the address as one argument). Returns whether
  // it could be started.
  static bool Open(const char* target, bool maximised);
  // A modal message box with an OK button (printed to stderr when no window
  // system is there).
  static void MessageBox(const char* caption, const char* text);
  // Starts a program (absolute path, no shell, no search along PATH) with
  // these arguments, detached from this one so that it outlives it: in a
  // session of its own without a terminal, its working folder "/", its
  // standard input and output on /dev/null and no other descriptor of ours.
  // False when it could not be started (missing, not executable).
  static bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);
};

class KNet {
 public:
  // Whether something accepts a TCP connection on host:port within
  // timeoutMs. Nothing is sent; the connection is closed at once.
  static bool Answers(const std::string& host, int port, uint32_t timeoutMs);
};

class KWeb {
 public:
  KWeb();
  ~KWeb();
  KWeb(const KWeb&) = delete;
  KWeb& operator=(const KWeb&) = delete;

  // Blocking HTTP GET. Null when the request cannot be made or fails (no
  // connection, refused, timed out after about ten seconds in all, or the
  // program asked to end: then no request is made, and one under way is
  // given up within about a second); otherwise the reply body as text
  // (possibly empty, cut at 64 KiB), whatever the HTTP status. The text is
  // owned by this object.
  const char* Fetch(const char* url, bool direct);

 private:
  std::string body_;
  bool hasBody_ = false;
};
