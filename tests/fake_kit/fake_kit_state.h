// The fake kit's own process-wide state, shared by its source files only.
// Tests reach it through fake_kit.h.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/input_latch.h"
#include "tests/fake_kit/fake_kit.h"

class KDisplay;

namespace FakeKit::detail {

struct State {
  Log log;
  DisplayInfo display;
  std::string installDir;
  InputState input;
  std::deque<InputState> script;
  InputLatches latches;  // presses since the last look
  std::optional<PressPoint> pressLookedAt;  // until the next look or Flip
  bool stopRequested = false;
  std::string stopDuringFetch;  // the URL whose request the stop request interrupts
  uint32_t clock = 0;
  uint32_t clockPerFlip = 14;
  uint32_t clockPerPump = 0;
  // Wait pumps since the input last changed or a frame was shown; too many
  // means a wait that can never end.
  int idlePumps = 0;
  int idleFrames = 0;  // frames since the input last changed
  bool closed = false;
  bool hardwareAccelerated = true;
  bool displayCreateFails = false;
  bool openFails = false;
  bool startDetachedFails = false;
  std::set<std::string> answering;
  std::string answerOnceStarted;
  Transform boardTransform;
  std::map<std::string, std::optional<std::string>> fetchReplies;
  std::optional<std::optional<std::string>> defaultFetchReply;
  std::vector<std::string> failingLoads;
  KDisplay* currentDisplay = nullptr;
};

// Never destroyed, so kit objects held by static records can still be
// released safely at program exit.
State& Get();

// Makes a state the input now, noting the presses it brings (buttons and
// keys going down, taps) for the next look.
void ApplyInput(const InputState& state);

// Applies the next scripted input, if any. A wait pump also guards against
// waits that nothing scripted can ever end.
void FramePump();
void WaitPump();

// The picture or sound name as the game knows it: the path relative to the
// install directory with '/' separators ("gfx/play2.tga").
std::string NameInInstall(const std::string& path);
bool EndsWith(const std::string& text, const std::string& suffix);

// Records a draw with the board transform now in force.
void RecordDraw(DrawCall draw);

}  // namespace FakeKit::detail
