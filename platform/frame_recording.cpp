/*
 * Writes the kit's drawing calls as text lines, reads such a file back into calls grouped by
 * frame, and replays them through KDisplay and KGraphic. The recorder maps each picture object to
 * a number from 1 upwards, so id 0 stands for a picture it never saw. The reader checks each line
 * against kVerbs and NumbersOf, and the replayer keeps its own pictures under the recorded
 * numbers. When play starts past frame 0, PrepareFor must run before PlayFrames so that the
 * pictures made earlier exist.
 */
#include "platform/frame_recording.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/kit_state.h"

namespace kit {

namespace {

struct Verb {
  const char* name;
  RecordedCall::Kind kind;
  bool picture;  // the line names a picture before its numbers
};

// The reader finds a line's verb by a linear search of this table.
constexpr Verb kVerbs[] = {
    {"load", RecordedCall::Kind::Load, true},       {"grab", RecordedCall::Kind::Grab, true},
    {"release", RecordedCall::Kind::Release, true}, {"clear-colour", RecordedCall::Kind::ClearColour, false},
    {"view", RecordedCall::Kind::View, false},      {"region", RecordedCall::Kind::Region, true},
    {"effect", RecordedCall::Kind::Effect, true},   {"fill", RecordedCall::Kind::Fill, false},
    {"flip", RecordedCall::Kind::Flip, false},
};

// How many numbers follow the verb (and the picture) on each kind of line.
std::size_t NumbersOf(RecordedCall::Kind kind) {
  // The counts match what each recorder method passes to Line after the picture id: region has the
  // blended flag, sx1, sy1, sx2, sy2, dx, dy and two flips, nine in all.
  switch (kind) {
    case RecordedCall::Kind::Load:
      return 2;  // with alpha, linear; then the path
    case RecordedCall::Kind::Grab:
      return 1;
    case RecordedCall::Kind::Release:
      return 0;
    case RecordedCall::Kind::ClearColour:
      return 4;
    case RecordedCall::Kind::View:
      return 5;
    case RecordedCall::Kind::Region:
      return 9;
    case RecordedCall::Kind::Effect:
      return 11;
    case RecordedCall::Kind::Fill:
      return 8;
    case RecordedCall::Kind::Flip:
      return 1;
  }
  return 0;
}

double Flag(bool value) { return value ? 1 : 0; }

long long UnixMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The environment is read once: recorderChecked stays set even when opening fails, so a bad path
// is reported a single time.
FrameRecorder* Recorder() {
  FrameBackEndState& state = State().frameBackEnds;
  if (!state.recorderChecked) {
    state.recorderChecked = true;
    const char* path = std::getenv("ROTARIX_RECORD_FRAMES");
    if (path && *path && !state.recorder.Open(path))
      std::fprintf(stderr, "%s: cannot record frames there\n", path);
  }
  return state.recorder.On() ? &state.recorder : nullptr;
}

// The own file is closed first, then the other's file is taken and its pointer nulled, so the file
// is closed only once; the other keeps its nextId_ and flips_.
FrameRecorder& FrameRecorder::operator=(FrameRecorder&& other) noexcept {
  if (this == &other) return *this;
  Close();
  file_ = std::exchange(other.file_, nullptr);
  ids_ = std::move(other.ids_);
  nextId_ = other.nextId_;
  flips_ = other.flips_;
  return *this;
}

bool FrameRecorder::Open(const std::string& path) {
  Close();
  // "w" truncates an existing file; nextId_ is not reset, so ids keep rising after a reopen.
  file_ = std::fopen(path.c_str(), "w");
  flips_ = 0;
  return file_ != nullptr;
}

void FrameRecorder::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // With the ids forgotten, later draws of earlier pictures are recorded with id 0.
  ids_.clear();
}

int FrameRecorder::NewId(const void* picture) {
  // A picture object loaded again, or a new object at a freed address, gets a fresh id that
  // replaces the old mapping.
  ids_[picture] = nextId_;
  return nextId_++;
}

int FrameRecorder::IdOf(const void* picture) const {
  const auto found = ids_.find(picture);
  return found == ids_.end() ? 0 : found->second;
}

void FrameRecorder::Line(const char* verb, std::initializer_list<double> numbers, const std::string& text) {
  if (!file_) return;
  std::fputs(verb, file_);
  // %.9g gives enough digits to read a float back to the same value, e.g. 0.1f is printed as
  // 0.100000001.
  for (const double number : numbers) std::fprintf(file_, " %.9g", number);
  // The path goes last, so the reader can take the rest of the line, spaces included.
  if (!text.empty()) std::fprintf(file_, " %s", text.c_str());
  std::fputc('\n', file_);
}

void FrameRecorder::Loaded(const void* picture, const std::string& path, bool withAlpha, bool linear) {
  Line("load", {static_cast<double>(NewId(picture)), Flag(withAlpha), Flag(linear)}, path);
}

void FrameRecorder::Grabbed(const void* picture, bool linear) {
  Line("grab", {static_cast<double>(NewId(picture)), Flag(linear)});
}

void FrameRecorder::Released(const void* picture) {
  const int id = IdOf(picture);
  // A picture never recorded, or already released, writes no line.
  if (id == 0) return;
  ids_.erase(picture);
  Line("release", {static_cast<double>(id)});
}

void FrameRecorder::ClearColour(float r, float g, float b, float a) { Line("clear-colour", {r, g, b, a}); }

void FrameRecorder::View(float dx, float dy, float angle, float zoom, bool clear) {
  Line("view", {dx, dy, angle, zoom, Flag(clear)});
}

void FrameRecorder::Region(const void* picture, bool blended, float sx1, float sy1, float sx2, float sy2,
                           float dx, float dy, bool flipX, bool flipY) {
  // An unknown picture is written as id 0, which no replayed picture has, so the replay skips the
  // draw.
  Line("region", {static_cast<double>(IdOf(picture)), Flag(blended), sx1, sy1, sx2, sy2, dx, dy, Flag(flipX),
                  Flag(flipY)});
}

void FrameRecorder::Effect(const void* picture, float sx1, float sy1, float sx2, float sy2, float dx,
                           float dy, float angle, float zoom, float alpha, bool flipX, bool flipY) {
  Line("effect", {static_cast<double>(IdOf(picture)), sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha,
                  Flag(flipX), Flag(flipY)});
}

void FrameRecorder::Fill(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
  Line("fill", {x1, y1, x2, y2, r, g, b, a});
}

void FrameRecorder::Flip() {
  // Flips are counted only while a file is open.
  if (!file_) return;
  ++flips_;
  // Whole milliseconds: %.9g would round them to tens of seconds' worth.
  std::fprintf(file_, "flip %lld\n", UnixMilliseconds());
  // A program ended by a signal leaves whole frames behind.
  if (file_) std::fflush(file_);
}

bool ReadRecording(const std::string& path, Recording& recording, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  // The result is replaced whole; frames starts with 0, the first frame's first call.
  recording = Recording{};
  recording.frames.push_back(0);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name;
    // An empty line leaves name empty and matches no verb, so it counts as damaged.
    words >> name;
    const Verb* verb = nullptr;
    for (const Verb& known : kVerbs)
      if (name == known.name) verb = &known;
    RecordedCall call;
    bool ok = verb != nullptr;
    if (ok) {
      call.kind = verb->kind;
      // A picture id that is not a number, or too few numbers, fails the stream and so ok.
      if (verb->picture) ok = static_cast<bool>(words >> call.picture);
      call.numbers.resize(NumbersOf(call.kind));
      for (double& number : call.numbers) ok = ok && static_cast<bool>(words >> number);
      if (call.kind == RecordedCall::Kind::Load) {
        // The path is the rest of the line after its leading whitespace.
        std::getline(words >> std::ws, call.path);
        ok = ok && !call.path.empty();
      }
    }
    if (!ok) {
      error = path + ": cannot read \"" + line + "\"";
      return false;
    }
    recording.calls.push_back(std::move(call));
    if (recording.calls.back().kind == RecordedCall::Kind::Flip) {
      recording.flipTimes.push_back(static_cast<long long>(recording.calls.back().numbers[0]));
      // The next frame begins after the flip: with the calls load, fill, flip, fill, flip, frames
      // grows to 0, 3, 5 and flipTimes to two entries.
      recording.frames.push_back(recording.calls.size());
    }
  }
  // The calls after the last flip make no frame.
  recording.frames.pop_back();
  return true;
}

// Id 0, a released id and a picture that failed to load all give null.
KGraphic* FrameReplay::Picture(int id) const {
  const auto found = pictures_.find(id);
  return found == pictures_.end() ? nullptr : found->second.get();
}

void FrameReplay::Play(const RecordedCall& call, bool drawing) {
  const std::vector<double>& n = call.numbers;
  // Flags are read as true for any nonzero number.
  const auto f = [&](std::size_t i) { return static_cast<float>(n[i]); };
  const auto b = [&](std::size_t i) { return n[i] != 0; };
  // Load, Grab, Release and ClearColour run even with drawing false, so pictures and the clear
  // colour are in place for later frames; the other kinds need drawing.
  switch (call.kind) {
    case RecordedCall::Kind::Load: {
      // A picture gone since it was recorded stays missing; the kit's
      // message box would wait for a click.
      auto picture = std::make_unique<KGraphic>();
      // The numbers are in the order Loaded wrote them: b(0) is the alpha flag, b(1) the linear
      // one.
      KGraphic::SetFilter(b(1));
      if (std::filesystem::exists(call.path) && picture->Load(call.path.c_str(), b(0), false, true))
        pictures_[call.picture] = std::move(picture);
      break;
    }
    case RecordedCall::Kind::Grab: {
      auto picture = std::make_unique<KGraphic>();
      KGraphic::SetFilter(b(0));
      if (picture->GrabScreen()) pictures_[call.picture] = std::move(picture);
      break;
    }
    case RecordedCall::Kind::Release:
      // Erasing the unique_ptr destroys the picture; an unknown id does nothing.
      pictures_.erase(call.picture);
      break;
    case RecordedCall::Kind::ClearColour:
      display_.SetClearColor(f(0), f(1), f(2), f(3));
      break;
    case RecordedCall::Kind::View:
      if (drawing) display_.SetView(f(0), f(1), f(2), f(3), b(4));
      break;
    case RecordedCall::Kind::Region:
      // A picture that failed to load or was never recorded is skipped.
      if (KGraphic* picture = Picture(call.picture); picture && drawing) {
        if (b(0)) {
          picture->DrawRegionBlended(f(1), f(2), f(3), f(4), f(5), f(6), b(7), b(8));
        } else {
          picture->DrawRegion(f(1), f(2), f(3), f(4), f(5), f(6), b(7), b(8));
        }
      }
      break;
    case RecordedCall::Kind::Effect:
      if (KGraphic* picture = Picture(call.picture); picture && drawing)
        picture->DrawRegionFx(f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), b(9), b(10));
      break;
    case RecordedCall::Kind::Fill:
      if (drawing) KGraphic::FillRect(f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7));
      break;
    case RecordedCall::Kind::Flip:
      if (drawing) display_.Flip(false);
      break;
  }
}

void FrameReplay::PlayFrames(const Recording& recording, std::size_t first, std::size_t last) {
  // An empty or out-of-range span plays nothing.
  if (first >= last || last > recording.frames.size()) return;
  // The first call of frame last ends the span, or the end of the calls when last is the frame
  // count: with frames 0, 3 and five calls, PlayFrames(0, 2) plays calls 0 to 4, both flips
  // included.
  const std::size_t end = last < recording.frames.size() ? recording.frames[last] : recording.calls.size();
  for (std::size_t i = recording.frames[first]; i < end; ++i) Play(recording.calls[i]);
}

void FrameReplay::PrepareFor(const Recording& recording, std::size_t first) {
  // A first past the last frame prepares with every call.
  const std::size_t end = first < recording.frames.size() ? recording.frames[first] : recording.calls.size();
  for (std::size_t i = 0; i < end; ++i) Play(recording.calls[i], false);
}

}  // namespace kit
