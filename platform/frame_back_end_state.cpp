/*
 * Keeps one process-wide FrameBackEndState and fills in its driver signs and frame recorder
 * lazily, at the first call, with flags so that later calls reuse them.
 */
#include "platform/frame_back_end_state.h"

#include <cstdio>
#include <cstdlib>

namespace kit {

FrameBackEndState& FrameBackEnds() {
  static FrameBackEndState state;
  return state;
}

const DriverSigns& Signs() {
  FrameBackEndState& state = FrameBackEnds();
  if (!state.signsRead) {
    state.signs = ReadDriverSigns();
    state.signsRead = true;
  }
  return state.signs;
}

FrameRecorder* Recorder() {
  FrameBackEndState& state = FrameBackEnds();
  if (!state.recorderChecked) {
    state.recorderChecked = true;
    const char* path = std::getenv("ROTARIX_RECORD_FRAMES");
    // An unset or empty variable leaves recording off without a message; only a failed open is
    // reported.
    if (path && *path && !state.recorder.Open(path))
      std::fprintf(stderr, "%s: cannot record frames there\n", path);
  }
  return state.recorder.On() ? &state.recorder : nullptr;
}

}  // namespace kit
