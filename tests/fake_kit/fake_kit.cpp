// The test controls of the fake kit and its shared state.
#include "tests/fake_kit/fake_kit.h"

#include <algorithm>
#include <cstdio>

#include "tests/fake_kit/fake_kit_state.h"

namespace FakeKit {
namespace detail {

State& Get() {
  static State* state = [] {
    auto* fresh = new State;
    // The install directory starts as the build's install tree, the same value Reset restores.
    fresh->installDir = ROTARIX_INSTALL_TREE;
    return fresh;
  }();
  return *state;
}

// The size check comes first, so the start index passed to compare cannot wrap around. An empty
// suffix matches any text.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Backslashes become slashes before the prefix check, so "C:\r\gfx\a.tga" with install dir "C:/r"
// gives "gfx/a.tga". A path outside the install dir is returned whole, with its slashes converted.
std::string NameInInstall(const std::string& path) {
  std::string name = path;
  std::replace(name.begin(), name.end(), '\\', '/');
  const std::string prefix = Get().installDir + "/";
  if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
  return name;
}

void RecordDraw(DrawCall draw) {
  // Any transform the caller filled in is overwritten with the one in force now.
  draw.transform = Get().boardTransform;
  Get().log.draws.push_back(std::move(draw));
}

void ApplyInput(const InputState& state) {
  State& s = Get();
  // A copy is kept because s.input is replaced further down, and the press checks need the state
  // from before.
  const InputState before = s.input;
  auto wasDown = [&](int key) {
    return std::find(before.keysDown.begin(), before.keysDown.end(), key) != before.keysDown.end();
  };
  // A mouse held across states notes no new press. A tap notes one even while the button is up.
  if ((state.mouseDown && !before.mouseDown) || state.mouseTapped)
    s.latches.NoteMousePress({state.mouseX, state.mouseY});
  // Only keys going from up to down count. For example, with {5} held before and {5, 7} now, only
  // 7 is noted.
  for (int key : state.keysDown)
    if (!wasDown(key)) s.latches.NoteKeyPress(key);
  for (int key : state.keysTapped) s.latches.NoteKeyPress(key);
  s.input = state;
  // These two flags are only ever set here, never cleared, so they last until Reset.
  if (state.closeWindow) s.closed = true;
  if (state.stopSignal) s.stopRequested = true;
  // Taps and the signal are happenings, not a lasting state: a state made
  // from the current one (SetMouse, SetKey) must not bring them again.
  s.input.mouseTapped = false;
  s.input.keysTapped.clear();
  s.input.stopSignal = false;
}

namespace {

// Takes the next scripted state; true when there was one.
bool TakeScripted() {
  State& s = Get();
  if (s.script.empty()) return false;
  // The state is applied before pop_front, because ApplyInput is passed a reference to the front
  // entry.
  ApplyInput(s.script.front());
  s.script.pop_front();
  return true;
}

[[noreturn]] void FailStuck(const char* message) {
  // Both counters are cleared before the throw, so a test that catches StuckWait and goes on
  // starts a fresh count.
  Get().idlePumps = 0;
  Get().idleFrames = 0;
  std::fprintf(stderr, "fake kit: %s\n", message);
  throw StuckWait(message);
}

}  // namespace

void FramePump() {
  State& s = Get();
  // A shown frame counts as progress for waits and clears idlePumps. idleFrames clears only when
  // scripted input is taken, so the throw comes on the 200001st idle frame in a row.
  s.idlePumps = 0;
  if (TakeScripted()) {
    s.idleFrames = 0;
    return;
  }
  if (++s.idleFrames > StuckWaitFrames) {
    FailStuck("200000 frames in a row with no scripted input left to change anything");
  }
}

void WaitPump() {
  State& s = Get();
  s.log.pumps++;
  // The clock moves on every wait pump, including one that applies a scripted state.
  s.clock += s.clockPerPump;
  if (TakeScripted()) {
    s.idlePumps = 0;
    s.idleFrames = 0;
    return;
  }
  // The throw comes on the 100001st wait pump in a row with no scripted input.
  if (++s.idlePumps > StuckWaitPumps) {
    FailStuck("a wait pumped 100000 times with no scripted input left to end it");
  }
}

}  // namespace detail

using detail::Get;

void Reset() {
  detail::State& s = Get();
  // Assigning a fresh State would null currentDisplay, and a fresh installDir would be empty, so
  // both are put back afterwards.
  KDisplay* display = s.currentDisplay;  // kit objects still alive stay valid
  s = detail::State{};
  s.installDir = ROTARIX_INSTALL_TREE;
  s.currentDisplay = display;
}

Log& GetLog() { return Get().log; }

void SetInstallDir(const std::string& dir) {
  std::string trimmed = dir;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  Get().installDir = trimmed;
}

std::string InstallPath(const std::string& name) {
  return Get().installDir + "/" + name;
}

void SetInput(const InputState& state) {
  detail::ApplyInput(state);
  // A state set by the test counts as an input change, so the stuck-wait counts start again.
  Get().idlePumps = 0;
  Get().idleFrames = 0;
}

void SetMouse(int x, int y, bool down) {
  // The new state starts from the current one, so held keys stay. Taps and the stop signal are
  // already cleared, so they do not fire again.
  InputState state = Get().input;
  state.mouseX = x;
  state.mouseY = y;
  state.mouseDown = down;
  SetInput(state);
}

void SetKey(int keyId, bool down) {
  InputState state = Get().input;
  auto& keys = state.keysDown;
  // Every copy of the key is removed before it is added back, so keysDown never holds it twice.
  keys.erase(std::remove(keys.begin(), keys.end(), keyId), keys.end());
  if (down) keys.push_back(keyId);
  SetInput(state);
}

void TapKeys(std::vector<int> tapped, std::vector<int> held) {
  InputState state = Get().input;
  state.keysTapped = std::move(tapped);
  state.keysDown = std::move(held);
  SetInput(state);
}

// Entries are taken in order, one per pump, by TakeScripted.
void QueueInput(const InputState& state) { Get().script.push_back(state); }

void QueueInputs(const std::vector<InputState>& states) {
  for (const InputState& state : states) QueueInput(state);
}

const InputState& CurrentInput() { return Get().input; }

void SetClock(uint32_t ms) { Get().clock = ms; }
void AdvanceClock(uint32_t ms) { Get().clock += ms; }
void SetClockPerFlip(uint32_t ms) { Get().clockPerFlip = ms; }
void SetClockPerPump(uint32_t ms) { Get().clockPerPump = ms; }
uint32_t Now() { return Get().clock; }

void SetFetchReply(const std::string& url, std::optional<std::string> body) {
  // An empty optional is stored as an entry of its own, which answers null even when a default
  // reply is set.
  Get().fetchReplies[url] = std::move(body);
}

void SetDefaultFetchReply(std::optional<std::string> body) {
  // An empty outer optional means no default is set. An outer optional holding an empty one means
  // the default answers null.
  Get().defaultFetchReply = std::move(body);
}

void CloseWindow() { Get().closed = true; }
void RaiseStopSignal() { Get().stopRequested = true; }
void RaiseStopSignalDuringFetch(const std::string& url) { Get().stopDuringFetch = url; }
void FailLoad(const std::string& fileSuffix) { Get().failingLoads.push_back(fileSuffix); }
void SetHardwareAccelerated(bool accelerated) { Get().hardwareAccelerated = accelerated; }
void FailDisplayCreate(bool fail) { Get().displayCreateFails = fail; }
void FailOpen(bool fail) { Get().openFails = fail; }
void FailStartDetached(bool fail) { Get().startDetachedFails = fail; }
void SetAnswering(const std::string& hostPort, bool answers) {
  if (answers) {
    Get().answering.insert(hostPort);
  } else {
    Get().answering.erase(hostPort);
  }
}
void AnswerOnceStarted(const std::string& hostPort) { Get().answerOnceStarted = hostPort; }
const DisplayInfo& LastDisplay() { return Get().display; }
bool LastDisplayWindowed() { return Get().display.windowed; }

std::vector<DrawCall> DrawsOfImage(const std::vector<DrawCall>& draws, const std::string& suffix) {
  std::vector<DrawCall> found;
  for (const DrawCall& draw : draws) {
    // Draws with no picture, such as FillRect and View, are skipped, so even an empty suffix
    // matches only picture draws.
    if (!draw.image.empty() && detail::EndsWith(draw.image, suffix)) found.push_back(draw);
  }
  return found;
}

std::vector<DrawCall> DrawsOf(const std::string& imageSuffix) {
  return DrawsOfImage(Get().log.draws, imageSuffix);
}

std::vector<DrawCall> LastFrameDrawsOf(const std::string& suffix) {
  return DrawsOfImage(LastFrame(), suffix);
}

int SoundCount(const std::string& fileSuffix) {
  const auto& sounds = Get().log.sounds;
  return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const SoundPlay& s) {
    return detail::EndsWith(s.file, fileSuffix);
  }));
}

const std::vector<DrawCall>& LastFrame() {
  // The static empty list lets a reference be returned before the first Flip.
  static const std::vector<DrawCall> none;
  const auto& frames = Get().log.frames;
  return frames.empty() ? none : frames.back();
}

}  // namespace FakeKit
