// A recording of what the programs ask of the kit's drawing, one call a
// line: pictures loaded, grabbed and released, views, draws, fills and
// flips. The kit records when ROTARIX_RECORD_FRAMES names a file (never
// otherwise); the benchmarks replay the game's own frames from it on either
// back end, and the tests compare the back ends on them. Replaying calls
// the kit's own vocabulary, so a replay goes through the frame lists, their
// change areas and the back end exactly as the program's frames did.
//
// Lines (numbers as printed by %.9g, so floats come back exactly; the
// flip's time in whole milliseconds):
//   load ID WITH_ALPHA LINEAR PATH     grab ID LINEAR     release ID
//   clear-colour R G B A               view DX DY ANGLE ZOOM CLEAR
//   region ID BLENDED SX1 SY1 SX2 SY2 DX DY FLIP_X FLIP_Y
//   effect ID SX1 SY1 SX2 SY2 DX DY ANGLE ZOOM ALPHA FLIP_X FLIP_Y
//   fill X1 Y1 X2 Y2 R G B A           flip UNIX_MILLISECONDS
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit.h"

namespace kit {

class FrameRecorder {
 public:
  FrameRecorder() = default;
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;
  // A recorder given a new value (the kit's state reset for tests) closes
  // its own file first.
  FrameRecorder& operator=(FrameRecorder&& other) noexcept;
  ~FrameRecorder() { Close(); }

  // Starts recording into a new file; false when it cannot be written.
  bool Open(const std::string& path);
  void Close();
  bool On() const { return file_ != nullptr; }

  // Pictures are told apart by their objects (KGraphic::Impl).
  void Loaded(const void* picture, const std::string& path, bool withAlpha, bool linear);
  void Grabbed(const void* picture, bool linear);
  void Released(const void* picture);
  void ClearColour(float r, float g, float b, float a);
  void View(float dx, float dy, float angle, float zoom, bool clear);
  void Region(const void* picture, bool blended, float sx1, float sy1, float sx2, float sy2, float dx,
              float dy, bool flipX, bool flipY);
  void Effect(const void* picture, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
              float angle, float zoom, float alpha, bool flipX, bool flipY);
  void Fill(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
  void Flip();
  // How many flips were recorded: the frame being drawn now has this index.
  std::size_t Flips() const { return flips_; }

 private:
  int NewId(const void* picture);
  int IdOf(const void* picture) const;
  void Line(const char* verb, std::initializer_list<double> numbers, const std::string& text = "");

  std::FILE* file_ = nullptr;
  std::map<const void*, int> ids_;
  int nextId_ = 1;
  std::size_t flips_ = 0;
};

// The kit's recorder while it records, otherwise null: on only when
// ROTARIX_RECORD_FRAMES names a file, looked for at the first drawing call.
FrameRecorder* Recorder();

// One recorded call.
struct RecordedCall {
  enum class Kind { Load, Grab, Release, ClearColour, View, Region, Effect, Fill, Flip };
  Kind kind = Kind::Flip;
  int picture = 0;
  std::vector<double> numbers;  // the line's numbers after the verb (and the picture)
  std::string path;             // of a load
};

// The calls of a recording, and where each frame's calls begin.
struct Recording {
  std::vector<RecordedCall> calls;
  // frames[i]: the first call of frame i; a frame ends with its flip.
  std::vector<std::size_t> frames;
  std::vector<long long> flipTimes;  // of each frame, in Unix milliseconds
};
// False (with the line that could not be read in `error`) on a damaged file.
bool ReadRecording(const std::string& path, Recording& recording, std::string& error);

// Plays recorded calls through the kit into the current display.
class FrameReplay {
 public:
  explicit FrameReplay(KDisplay& display) : display_(display) {}
  // Plays one call; with drawing false only what makes and drops pictures
  // (a replay starting in the middle of a recording).
  void Play(const RecordedCall& call, bool drawing = true);
  // Plays the calls of frames [first, last), flips included.
  void PlayFrames(const Recording& recording, std::size_t first, std::size_t last);
  // The calls before frame `first` that make and drop pictures, without
  // drawing or flipping.
  void PrepareFor(const Recording& recording, std::size_t first);

 private:
  KGraphic* Picture(int id) const;

  KDisplay& display_;
  std::map<int, std::unique_ptr<KGraphic>> pictures_;
};

}  // namespace kit
