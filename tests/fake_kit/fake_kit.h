// The fake kit's controls for tests. The fake implements platform/kit.h
// without a window or audio: it records every draw call and every sound,
// takes scripted input, runs a manual clock and answers HTTP from a table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace FakeKit {

enum class DrawKind { Region, RegionBlended, RegionFx, FillRect, View };

// The board transform in force when a draw was recorded (SetBoardTransform
// sets it, KDisplay::ResetView and SetView clear it).
struct Transform {
  bool board = false;
  float angle = 0.0f;
  float zoom = 1.0f;
};

struct DrawCall {
  DrawKind kind = DrawKind::Region;
  std::string image;  // the picture's file name as loaded ("gfx/play2.tga"), "grab" for
                      // GrabScreen pictures, "" for FillRect and View
  float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;  // source rectangle (FillRect: the rectangle)
  float dx = 0, dy = 0;                      // destination top-left
  float angle = 0, zoom = 1, alpha = 1;      // Fx parameters (View: its angle and zoom)
  Transform transform;                       // board transform at the time
  float r = 1, g = 1, b = 1;                 // FillRect colour (its a is alpha)
  bool flipX = false, flipY = false;         // Region kinds
  bool clear = false;                        // View: whether it cleared the screen
};

struct SoundPlay {
  std::string file;  // as loaded, e.g. "snd/click.ogg"
  int level = 0;     // heard level at the time of Play (HeardLevel rule)
  bool stream = false;
  bool loop = false;  // Load's loop flag for a sound, PlayStream's for a stream
};

// One frame's worth of input, applied at a pump (Flip, PumpMessages, Wait
// with pump, WaitKeyReleased). As in the real kit (see KControls), a look
// (MouseDown, KeyDown) reports a button or key held when it is down now or
// when a press came since the last look: applying a state where it goes
// down, or that taps it, notes such a press (for the mouse, at the state's
// pointer position, where MouseX/MouseY then read until the next look or
// Flip). Each look takes one press; presses lapse when a whole frame after
// their own is shown without a look taking one.
struct InputState {
  int mouseX = 0, mouseY = 0;
  bool mouseDown = false;
  std::vector<int> keysDown{};  // kit key ids
  bool closeWindow = false;   // applying this state closes the window (for good)
  // Pressed and let go again before this state: a press for the next look,
  // though the button or key is up (a tap, a click sent as one event pair).
  bool mouseTapped = false;
  std::vector<int> keysTapped{};
  // Applying this state is the moment SIGTERM or SIGINT arrives (see
  // RaiseStopSignal).
  bool stopSignal = false;
};

inline constexpr size_t MaxFramesKept = 200;

// A program started with KFiles::StartDetached.
struct DetachedStart {
  std::string program;
  std::vector<std::string> arguments;
};

struct Log {
  // Draws since the last Flip. Like the screen, the log has nothing for a
  // picture that is not loaded, nor for DrawRegionFx with zoom 0 or alpha <= 0.
  std::vector<DrawCall> draws;
  // The flipped frames' draws, oldest first. Older ones are dropped in
  // batches: at least the last MaxFramesKept (all when fewer were shown) and
  // never more than twice as many stay.
  std::vector<std::vector<DrawCall>> frames;
  std::vector<SoundPlay> sounds;
  std::vector<std::string> loadedImages;    // successful KGraphic::Load, in order
  std::vector<std::string> releasedImages;  // KGraphic destroyed or reloaded after a
                                            // load (or a grab: "grab")
  std::vector<std::string> loadedSounds;    // KSample::Load / LoadStream that succeeded
  std::vector<std::string> releasedSounds;
  std::vector<std::pair<std::string, std::string>> messageBoxes;  // caption, text
  std::vector<std::string> opened;          // KFiles::Open targets
  std::vector<std::string> fetchedUrls;     // KWeb::Fetch urls, in order
  std::vector<bool> fetchedDirect;          // the direct flag of each of those fetches
  std::vector<DetachedStart> detachedStarts;  // KFiles::StartDetached that succeeded
  std::vector<std::string> probes;          // "host:port" asked of KNet::Answers, in order
  // Every kit call above that reaches out (Open, Fetch, StartDetached,
  // Answers) in order, as "open URL", "fetch URL", "start PROGRAM",
  // "probe HOST:PORT", so tests can check what came before what.
  std::vector<std::string> outsideCalls;
  int flips = 0;
  int pumps = 0;  // PumpMessages, KClock::Wait with pump and WaitKeyReleased rounds
  int musicVolume = 100, effectsVolume = 100;  // last global volumes
  int startUps = 0, shutDowns = 0;             // KitStartUp / KitShutDown calls
  bool pointerHidden = false;                  // KControls::HidePointer called
  bool linearFilter = false;                   // last KGraphic::SetFilter
  float clearColor[4] = {0, 0, 0, 0};          // last KDisplay::SetClearColor
};

// What the last KDisplay::Create asked for.
struct DisplayInfo {
  bool created = false;  // a Create call succeeded
  int width = 0, height = 0, depth = 0;
  bool windowed = false;
  std::string title;
};

// Thrown by a pump when nothing scripted can ever end a wait (for example a
// mouse button held for good), so a test fails instead of hanging. A loop
// that waits for the clock while only pumping messages needs
// SetClockPerPump, as the fake clock does not move by itself.
struct StuckWait : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Wait pumps in a row, with no input change and no frame shown, before
// StuckWait is thrown.
inline constexpr int StuckWaitPumps = 100000;
// Frames in a row without any input change before StuckWait is thrown (about
// 45 minutes of play at 14 ms a frame).
inline constexpr int StuckWaitFrames = 200000;

// Pictures: KGraphic::Load decodes with the kit's own decoder, so a picture
// loads, sizes and fails (message box, caption the path) as for players. As a
// stand-in, a TGA or JPEG file holding only its header and no pixel data
// loads at the header's size. Unlike the real kit, pictures load without a
// display too, so tests of text and assets need no window. GrabScreen needs
// a display and gives a 640 x 480 picture named "grab".

// Puts the whole fake back to its start: empty log, clock 0, mouse at (0, 0)
// up, no keys, no script, no HTTP answers, install dir = ROTARIX_INSTALL_TREE
// of the build, display open.
void Reset();
Log& GetLog();

// Directory that KFiles::ExePath resolves against.
void SetInstallDir(const std::string& dir);

// Input: the state now, and a script consumed one entry per pump. When the
// script runs out the last state stays. A test that would wait forever (for
// example a button never released) fails after a large number of pumps
// instead of hanging.
void SetInput(const InputState& state);
void SetMouse(int x, int y, bool down);
void SetKey(int keyId, bool down);
// The pointer and the button as they are; the keys `tapped` pressed and let
// go again (a press for the next look each) and exactly the keys `held` held.
void TapKeys(std::vector<int> tapped, std::vector<int> held = {});
void QueueInput(const InputState& state);
void QueueInputs(const std::vector<InputState>& states);
const InputState& CurrentInput();

// The manual clock: only these, KClock::Wait, Flip (SetClockPerFlip) and
// wait pumps (SetClockPerPump) move it.
void SetClock(uint32_t ms);
void AdvanceClock(uint32_t ms);
// How far each Flip moves the clock (default 14 ms, a frame).
void SetClockPerFlip(uint32_t ms);
uint32_t Now();

// HTTP: replies by exact URL; an absent entry answers null (no connection).
void SetFetchReply(const std::string& url, std::optional<std::string> body);
// Reply for every URL that has no exact entry.
void SetDefaultFetchReply(std::optional<std::string> body);

// Makes the display report closed (as if the player closed the window). It
// stays closed, also for displays made later, until Reset.
void CloseWindow();
// The system asks the program to end, as SIGTERM or SIGINT do in the real
// kit: KitStopRequested becomes true, displays report closed, pumping waits
// return at once without moving the clock and KWeb::Fetch makes no request
// (records none). Lasts until Reset.
void RaiseStopSignal();
// The request to end arrives while the request for this URL runs: the
// request is recorded, then given up (null).
void RaiseStopSignalDuringFetch(const std::string& url);
// How far each wait pump (PumpMessages, WaitKeyReleased round) moves the
// clock (default 0). KClock::Wait always moves it by its ms.
void SetClockPerPump(uint32_t ms);
// KDisplay::IsHardwareAccelerated's answer (default true).
void SetHardwareAccelerated(bool accelerated);
// Makes KDisplay::Create fail (default: it succeeds).
void FailDisplayCreate(bool fail);
// Makes KFiles::Open report that the target could not be started.
void FailOpen(bool fail);
// Local services: whether KNet::Answers finds "host:port" answering
// (default: nothing answers).
void SetAnswering(const std::string& hostPort, bool answers);
// A successful KFiles::StartDetached makes "host:port" answer, as a started
// server does once it listens.
void AnswerOnceStarted(const std::string& hostPort);
// Makes KFiles::StartDetached fail, as for a missing program.
void FailStartDetached(bool fail);
// The last successful KDisplay::Create.
const DisplayInfo& LastDisplay();
bool LastDisplayWindowed();
// Makes KGraphic::Load fail for a file (as if missing), whatever is on disk.
void FailLoad(const std::string& fileSuffix);

// The install dir's path for a relative name, as KFiles::ExePath gives it.
std::string InstallPath(const std::string& name);

// Draw calls of the current (not yet flipped) frame that use a picture whose
// name ends with suffix.
std::vector<DrawCall> DrawsOf(const std::string& imageSuffix);
// The number of sounds played whose file ends with suffix.
int SoundCount(const std::string& fileSuffix);
// Draw calls of the last flipped frame (empty before the first Flip).
const std::vector<DrawCall>& LastFrame();
// The draws of a list whose picture name ends with suffix.
std::vector<DrawCall> DrawsOfImage(const std::vector<DrawCall>& draws, const std::string& suffix);
// The draws of the last flipped frame whose picture name ends with suffix.
std::vector<DrawCall> LastFrameDrawsOf(const std::string& suffix);

}  // namespace FakeKit
