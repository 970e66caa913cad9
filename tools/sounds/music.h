// A small loop sequencer: parts of notes on a beat grid, a few instruments,
// light drums and a reverb, rendered so that the last sample flows straight
// into the first. Every note's tail past the loop end is added back onto the
// start of the loop, and the reverb runs over the loop twice so its state at
// the start is the state the end leaves behind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/sounds/audio_buffer.h"

namespace sounds {

enum class Instrument {
  Pad,    // slow, wide, soft chord tones
  Piano,  // a mellow electric piano (FM), for arpeggios and tunes
  Bell,   // a glassy FM bell, for sparse highlights
  Lead,   // a soft flute-like tone with delayed vibrato
  Bass,   // a round plucked bass
};

enum class Drum {
  Kick,    // soft low thump
  Hat,     // short closed hi-hat
  Shaker,  // gentle shaker
  Snap,    // light backbeat (a finger-snap like rim)
};

struct NoteEvent {
  double beat = 0.0;   // start, in beats from the loop start
  double beats = 1.0;  // held length in beats
  int note = 60;       // MIDI note number
  float velocity = 1.0f;
};

struct Part {
  Instrument instrument = Instrument::Piano;
  float gain = 1.0f;
  float pan = 0.0f;  // -1 left, 0 centre, 1 right
  std::vector<NoteEvent> notes;
};

struct DrumHit {
  double beat = 0.0;
  Drum drum = Drum::Hat;
  float velocity = 1.0f;
};

struct Song {
  int beatsPerMinute = 100;  // must give a whole number of samples per beat
  int beatsPerBar = 4;
  int bars = 16;
  std::vector<Part> parts;
  std::vector<DrumHit> drums;
  float drumGain = 1.0f;
  float reverbMix = 0.25f;
};

// Samples per beat; requires SampleRate x 60 to be a multiple of the tempo.
std::size_t SamplesPerBeat(const Song& song);
// Length of the loop in samples: a whole number of bars.
std::size_t LoopFrames(const Song& song);

// Renders one pass of the loop (stereo, SampleRate), peak-normalised to 1.
StereoSamples RenderLoop(const Song& song);

// A tune in text: space-separated "<note>:<beats>" tokens, a note being a
// letter A-G, an optional '#' or 'b', and an octave 0-9 ("C4" = 60), or "r"
// for a rest; e.g. "E5:1 G5:0.5 r:0.5 C#6:2". Notes follow one another from
// `startBeat`. Nothing on a malformed token.
std::optional<std::vector<NoteEvent>> ParseTune(const std::string& text, double startBeat = 0.0,
                                                float velocity = 1.0f);

// A chord by name: root letter, optional '#'/'b', then "", "m", "7", "m7",
// "maj7", "sus4", "sus2", "add9" or "6". Pitch classes above the root's
// pitch class (0 = C), root first. Nothing for an unknown chord.
struct Chord {
  int root = 0;
  std::vector<int> intervals;
};
std::optional<Chord> ParseChord(const std::string& name);

// The chord's notes placed as close as possible to `centre` (MIDI note), for
// smooth voice leading between bars.
std::vector<int> VoiceChord(const Chord& chord, int centre);

}  // namespace sounds
