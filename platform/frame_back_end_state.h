// The process-wide state of the frames' back ends and their recorder, in one
// record of its own beside kit::KitState (and to be folded into it).
#pragma once

#include "platform/frame_choice.h"
#include "platform/frame_recording.h"

namespace kit {

struct FrameBackEndState {
  // The driver's signs, read at the first window that asks for them.
  bool signsRead = false;
  DriverSigns signs;
  // Recording is looked for at the first drawing call: on only when
  // ROTARIX_RECORD_FRAMES names a file.
  bool recorderChecked = false;
  FrameRecorder recorder;
};
FrameBackEndState& FrameBackEnds();

// The signs of this system, read once.
const DriverSigns& Signs();
// The recorder while the kit records, otherwise null.
FrameRecorder* Recorder();

}  // namespace kit
