/*
 * Renders a Song into one stereo loop. RenderLoop turns each note into a voice through
 * RenderVoice, whose instruments are built on TableVoice or FmVoice over a Wavetable, and turns
 * each drum hit into a voice through RenderDrum with its own seed. It adds all of them at their
 * beat offsets, blends in a reverb primed over the loop, and normalises the result. The wavetables
 * are function-local statics built on first use, and the language makes that initialisation
 * thread-safe. The remaining functions parse tune and chord text and place a chord's notes near a
 * centre note.
 */
#include "tools/sounds/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/sounds/synth.h"

namespace sounds {

namespace {

// One cycle of a waveform made of harmonics, read with linear interpolation;
// far cheaper than summing sines for every sample of every voice.
class Wavetable {
 public:
  // Adds level times sin(TwoPi * h * i / Size), starting at h = 1, into Size + 1 entries. The
  // extra last entry matches the first, so At can interpolate from the final cell without
  // wrapping.
  explicit Wavetable(std::initializer_list<double> harmonicLevels) : table_(Size + 1, 0.0f) {
    int harmonic = 1;
    for (double level : harmonicLevels) {
      for (std::size_t i = 0; i <= Size; ++i) {
        table_[i] += static_cast<float>(level * std::sin(TwoPi * harmonic * double(i) / Size));
      }
      ++harmonic;
    }
  }
  // phase in cycles; any value.
  float At(double phase) const {
    // The phase is in cycles, not radians: 2.25 wraps to 0.25 and lands exactly on index 512 with
    // fraction 0.
    const double wrapped = (phase - std::floor(phase)) * Size;
    // A phase a hair below a whole number can round up to exactly Size.
    const std::size_t index = std::min(static_cast<std::size_t>(wrapped), Size - 1);
    const float fraction = static_cast<float>(wrapped - double(index));
    return table_[index] + (table_[index + 1] - table_[index]) * fraction;
  }

 private:
  static constexpr std::size_t Size = 2048;
  std::vector<float> table_;
};

const Wavetable& SineTable() {
  static const Wavetable sine{1.0};
  return sine;
}

// The envelope sampled every few samples and joined by straight lines: the
// curves are smooth enough for that, and it saves an exp() per sample.
Samples EnvelopeTrack(const Envelope& envelope, double held, std::size_t frames) {
  // Evaluates the envelope at both ends of each 16-sample segment and fills in between linearly.
  // For 40 frames the segments start at 0, 16 and 32, and the last one is cut at frame 39.
  constexpr std::size_t stride = 16;
  Samples levels(frames);
  for (std::size_t start = 0; start < frames; start += stride) {
    const float from = static_cast<float>(envelope.Level(double(start) / SampleRate, held));
    const float to = static_cast<float>(envelope.Level(double(start + stride) / SampleRate, held));
    for (std::size_t i = start; i < frames && i < start + stride; ++i) {
      levels[i] = from + (to - from) * float(i - start) / float(stride);
    }
  }
  return levels;
}

// Converts cents to a frequency ratio: 7 cents is about 1.004, and 1200 cents is exactly 2.
double Detune(double cents) { return std::pow(2.0, cents / 1200.0); }

// Equal-power placement of a mono voice.
StereoSamples Place(Samples mono, float pan) {
  // Maps a pan of -1..1 to an angle of 0..Pi/2. The sqrt(2) factor makes the centre unity: pan 0
  // gives both channels a gain of 1, and pan -1 gives the left sqrt(2) and the right 0.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * Pi / 4.0;
  const float left = static_cast<float>(std::cos(angle) * std::sqrt(2.0));
  const float right = static_cast<float>(std::sin(angle) * std::sqrt(2.0));
  // Braced members initialise in order, so left copies mono before right takes it by move.
  StereoSamples out{mono, std::move(mono)};
  for (float& s : out.left) s *= left;
  for (float& s : out.right) s *= right;
  return out;
}

// A tone read from a wavetable under an envelope, with optional vibrato that
// fades in after `vibratoDelay` seconds.
Samples TableVoice(const Wavetable& table, double frequency, double held, const Envelope& envelope,
                   double vibratoDepth = 0.0, double vibratoDelay = 0.0) {
  Samples out(FramesFor(envelope.Length(held)));
  const Samples levels = EnvelopeTrack(envelope, held, out.size());
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SampleRate;
    double pitch = frequency;
    if (vibratoDepth > 0.0 && t > vibratoDelay) {
      const double fadeIn = std::min(1.0, (t - vibratoDelay) / 0.4);
      // Vibrato at 5 Hz, with its depth ramping from 0 to full over the 0.4 s after the delay.
      pitch *= 1.0 + vibratoDepth * fadeIn * std::sin(TwoPi * 5.0 * t);
    }
    out[i] = levels[i] * table.At(phase);
    // The phase in cycles grows without bound, and At wraps it.
    phase += pitch / SampleRate;
  }
  return out;
}

// Two-operator FM: carrier at `frequency`, modulator at `ratio` x frequency,
// with a modulation index that falls from `index` to `floorIndex`.
Samples FmVoice(double frequency, double ratio, double index, double floorIndex, double indexFall, double held,
                const Envelope& envelope) {
  const Wavetable& sine = SineTable();
  Samples out(FramesFor(envelope.Length(held)));
  const Samples levels = EnvelopeTrack(envelope, held, out.size());
  // The index falls by the same factor every sample.
  const double fall = std::exp(-1.0 / (indexFall * SampleRate));
  // After indexFall seconds the excess above the floor is down to 1/e. For the bell, 1.7 above 0.3
  // becomes about 0.63.
  double excess = index - floorIndex;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SampleRate;
    // The index is in radians and the table reads cycles, hence the division by TwoPi. Both phases
    // come straight from t because the frequencies are fixed.
    const double modulation = (floorIndex + excess) / TwoPi * sine.At(frequency * ratio * t);
    excess *= fall;
    out[i] = levels[i] * sine.At(frequency * t + modulation);
  }
  return out;
}

StereoSamples PadVoice(double frequency, double held, float velocity) {
  static const Wavetable soft{1.0, 0.45, 0.22, 0.12, 0.07, 0.04};
  const Envelope swell{0.7, 0.9, 0.8, 1.5};
  // Three copies detuned by -7, 0 and +7 cents. The flat copy feeds the left, the sharp copy the
  // right, and the centre feeds both at 0.6, which gives width without Place, so a Pad part's pan
  // has no effect.
  Samples low = TableVoice(soft, frequency * Detune(-7.0), held, swell);
  Samples centre = TableVoice(soft, frequency, held, swell);
  Samples high = TableVoice(soft, frequency * Detune(7.0), held, swell);
  StereoSamples out{std::move(low), std::move(high)};
  // All three voices use the same held time and envelope, so centre is as long as both channels.
  for (std::size_t i = 0; i < centre.size(); ++i) {
    out.left[i] = velocity * (out.left[i] + 0.6f * centre[i]);
    out.right[i] = velocity * (out.right[i] + 0.6f * centre[i]);
  }
  return out;
}

Samples PianoVoice(double frequency, double held, float velocity) {
  const Envelope strike{0.003, 1.6, 0.2, 0.4};
  // The FM index grows with velocity, from 1.2 at 0 to 2.0 at 1, so harder notes are brighter. It
  // falls towards 0.2 with a 0.35 s constant.
  Samples body = FmVoice(frequency, 1.0, 1.2 + 0.8 * velocity, 0.2, 0.35, held, strike);
  // The tine: a short metallic overtone that gives the attack its shape.
  const Wavetable& sine = SineTable();
  // The tine at 7 times the pitch lasts at most 0.12 s and never past the body. Because the whole
  // voice is scaled by velocity afterwards, the tine scales with velocity squared.
  const std::size_t tineLength = std::min(body.size(), FramesFor(0.12));
  for (std::size_t i = 0; i < tineLength; ++i) {
    const double t = double(i) / SampleRate;
    body[i] += static_cast<float>(0.12 * velocity * DecayToZero(t, 0.015, 0.12) * sine.At(frequency * 7.0 * t));
  }
  for (float& s : body) s *= velocity;
  return body;
}

Samples BellVoice(double frequency, double held, float velocity) {
  const Envelope ring{0.002, 2.2, 0.0, 0.6};
  // Modulator at 3.5 times the carrier. The index drops from 2.0 towards 0.3 with a 0.12 s
  // constant, so the brightness sits mostly in the attack.
  Samples out = FmVoice(frequency, 3.5, 2.0, 0.3, 0.12, held, ring);
  for (float& s : out) s *= velocity;
  return out;
}

Samples LeadVoice(double frequency, double held, float velocity) {
  static const Wavetable flute{1.0, 0.3, 0.14, 0.05, 0.02};
  const Envelope breath{0.035, 0.25, 0.75, 0.25};
  // A 0.5% vibrato that begins 0.25 s into the note.
  Samples out = TableVoice(flute, frequency, held, breath, 0.005, 0.25);
  for (float& s : out) s *= velocity;
  return out;
}

Samples BassVoice(double frequency, double held, float velocity) {
  static const Wavetable round{1.0, 0.3, 0.1, 0.04};
  const Envelope pluck{0.006, 0.4, 0.5, 0.12};
  Samples out = TableVoice(round, frequency, held, pluck);
  for (float& s : out) s *= velocity;
  return out;
}

StereoSamples RenderVoice(Instrument instrument, const NoteEvent& note, double secondsPerBeat, float pan) {
  const double frequency = NoteFrequency(note.note);
  // Converts the note's length in beats into seconds at this song's tempo.
  const double held = note.beats * secondsPerBeat;
  switch (instrument) {
    case Instrument::Pad: return PadVoice(frequency, held, note.velocity);
    case Instrument::Piano: return Place(PianoVoice(frequency, held, note.velocity), pan);
    case Instrument::Bell: return Place(BellVoice(frequency, held, note.velocity), pan);
    case Instrument::Lead: return Place(LeadVoice(frequency, held, note.velocity), pan);
    case Instrument::Bass: return Place(BassVoice(frequency, held, note.velocity), pan);
  }
  // Reached only for a value outside the enumerators, and returns empty channels.
  return {};
}

Samples RenderDrum(Drum drum, std::uint32_t seed) {
  // One noise source per hit, seeded by the caller; the kick never draws from it.
  NoiseSource noise(seed);
  Samples out;
  switch (drum) {
    case Drum::Kick: {
      out.resize(FramesFor(0.32));
      double phase = 0.0;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / SampleRate;
        // The pitch falls from 118 Hz towards 48 Hz with a 30 ms constant, and the 2 ms linear
        // ramp softens the onset.
        const double pitch = 48.0 + 70.0 * std::exp(-t / 0.03);
        out[i] = static_cast<float>(std::sin(TwoPi * phase) * DecayToZero(t, 0.07, 0.32) *
                                    std::min(1.0, t / 0.002));
        phase += pitch / SampleRate;
      }
      break;
    }
    case Drum::Hat: {
      out.resize(FramesFor(0.07));
      StateVariableFilter filter;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / SampleRate;
        out[i] = filter.Process(noise.Next(), 8000.0, 0.7).high * static_cast<float>(DecayToZero(t, 0.012, 0.07));
      }
      break;
    }
    case Drum::Shaker: {
      out.resize(FramesFor(0.11));
      StateVariableFilter filter;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / SampleRate;
        // A 20 ms ramp-in gives the shaker a softer start than the hat.
        const double level = std::min(1.0, t / 0.02) * DecayToZero(t, 0.025, 0.11);
        out[i] = filter.Process(noise.Next(), 6000.0, 1.2).band * static_cast<float>(level);
      }
      break;
    }
    case Drum::Snap: {
      out.resize(FramesFor(0.16));
      StateVariableFilter filter;
      const Wavetable& sine = SineTable();
      for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / SampleRate;
        const float crack = filter.Process(noise.Next(), 2200.0, 1.5).band;
        // Band-filtered noise around 2200 Hz for the crack, plus a quieter 330 Hz tone for body.
        out[i] = static_cast<float>(crack * DecayToZero(t, 0.018, 0.16) +
                                    0.3 * sine.At(330.0 * t) * DecayToZero(t, 0.02, 0.16));
      }
      break;
    }
  }
  return out;
}

float DrumPan(Drum drum) {
  switch (drum) {
    case Drum::Hat: return 0.3f;
    case Drum::Shaker: return -0.35f;
    default: return 0.0f;
  }
}

// A plain Schroeder-Moorer reverb (damped combs into all-passes), one per
// channel with slightly different delays for width.
class Reverb {
 public:
  explicit Reverb(std::size_t spread) {
    // Every delay is lengthened by spread, so channels built with different spreads (0 and 23 in
    // RenderLoop) get different echo patterns.
    for (std::size_t length : {1116u, 1188u, 1277u, 1356u, 1422u, 1491u}) combs_.push_back(Comb(length + spread));
    for (std::size_t length : {556u, 441u, 341u}) allPasses_.push_back(AllPass(length + spread));
  }

  float Process(float input) {
    float sum = 0.0f;
    for (Comb& comb : combs_) sum += comb.Process(input);
    for (AllPass& pass : allPasses_) sum = pass.Process(sum);
    // Divided by the number of combs, six.
    return sum / static_cast<float>(combs_.size());
  }

 private:
  struct Comb {
    explicit Comb(std::size_t length) : buffer(length, 0.0f) {}
    float Process(float input) {
      const float output = buffer[position];
      // A one-pole low-pass inside the feedback loop, so highs die faster than lows on each pass.
      // The feedback of 0.82 sets how long the tail lasts.
      damped = output * 0.7f + damped * 0.3f;
      buffer[position] = input + damped * 0.82f;
      if (++position == buffer.size()) position = 0;
      return output;
    }
    std::vector<float> buffer;
    std::size_t position = 0;
    float damped = 0.0f;
  };
  struct AllPass {
    explicit AllPass(std::size_t length) : buffer(length, 0.0f) {}
    float Process(float input) {
      const float delayed = buffer[position];
      buffer[position] = input + delayed * 0.5f;
      if (++position == buffer.size()) position = 0;
      // Outputs the delayed sample minus the input, with half of the delayed sample fed back.
      return delayed - input;
    }
    std::vector<float> buffer;
    std::size_t position = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
};

// Wet signal of one channel of a loop: the loop is fed twice and the second
// pass kept, so the tail of the end rings on into the start.
Samples LoopReverb(const Samples& dry, std::size_t spread) {
  Reverb reverb(spread);
  // The first pass only fills the delay lines with the end of the loop; its output is discarded.
  for (float s : dry) reverb.Process(s);
  Samples wet(dry.size());
  // The second pass starts from the state the first left, so the start of the loop carries the
  // tail of its end.
  for (std::size_t i = 0; i < dry.size(); ++i) wet[i] = reverb.Process(dry[i]);
  return wet;
}

std::optional<int> PitchClassOf(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return std::nullopt;
  }
}

// Reads a root ("C", "F#", "Bb") from the front of text; returns its pitch
// above the C of the letter's octave (-1 for Cb up to 12 for B#) and how many
// characters it took.
std::optional<std::pair<int, std::size_t>> ReadRoot(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const std::optional<int> pitch = PitchClassOf(text[0]);
  if (!pitch) return std::nullopt;
  if (text.size() > 1 && text[1] == '#') return std::make_pair(*pitch + 1, std::size_t{2});
  // Only a lowercase 'b' is a flat, so in "Bb" the first B is the letter and the second is the
  // flat, giving 10.
  if (text.size() > 1 && text[1] == 'b') return std::make_pair(*pitch - 1, std::size_t{2});
  return std::make_pair(*pitch, std::size_t{1});
}

}  // namespace

std::size_t SamplesPerBeat(const Song& song) {
  // Integer arithmetic: SampleRate * 60 divided by the tempo, truncated if it does not divide
  // evenly.
  return static_cast<std::size_t>(SampleRate) * 60 / static_cast<std::size_t>(song.beatsPerMinute);
}

std::size_t LoopFrames(const Song& song) {
  // The loop is beatsPerBar times bars whole beats; the defaults give 64.
  return SamplesPerBeat(song) * static_cast<std::size_t>(song.beatsPerBar * song.bars);
}

StereoSamples RenderLoop(const Song& song) {
  const std::size_t frames = LoopFrames(song);
  const double secondsPerBeat = double(SamplesPerBeat(song)) / SampleRate;
  StereoSamples mix{Samples(frames, 0.0f), Samples(frames, 0.0f)};

  for (const Part& part : song.parts) {
    for (const NoteEvent& note : part.notes) {
      const StereoSamples voice = RenderVoice(part.instrument, note, secondsPerBeat, part.pan);
      // Start times round to the nearest sample, so fractional beats land on a frame.
      const std::size_t start = static_cast<std::size_t>(std::lround(note.beat * double(SamplesPerBeat(song))));
      MixIntoWrapped(mix.left, voice.left, start, part.gain);
      MixIntoWrapped(mix.right, voice.right, start, part.gain);
    }
  }

  // Seeds count up from 1 in the order of song.drums, so each hit's noise depends only on its
  // position in that list.
  std::uint32_t seed = 1;
  for (const DrumHit& hit : song.drums) {
    // A fresh noise seed per hit keeps repeated hits from sounding sampled.
    const StereoSamples voice = Place(RenderDrum(hit.drum, seed++), DrumPan(hit.drum));
    const std::size_t start = static_cast<std::size_t>(std::lround(hit.beat * double(SamplesPerBeat(song))));
    MixIntoWrapped(mix.left, voice.left, start, song.drumGain * hit.velocity);
    MixIntoWrapped(mix.right, voice.right, start, song.drumGain * hit.velocity);
  }

  const Samples wetLeft = LoopReverb(mix.left, 0);
  const Samples wetRight = LoopReverb(mix.right, 23);
  for (std::size_t i = 0; i < frames; ++i) {
    // With reverbMix 0.25 the dry signal is scaled by 0.75 and the wet by 0.25 * 3 = 0.75.
    mix.left[i] = mix.left[i] * (1.0f - song.reverbMix) + wetLeft[i] * song.reverbMix * 3.0f;
    mix.right[i] = mix.right[i] * (1.0f - song.reverbMix) + wetRight[i] * song.reverbMix * 3.0f;
  }
  ScaleToPeak(mix, 1.0f);
  return mix;
}

std::optional<std::vector<NoteEvent>> ParseTune(const std::string& text, double startBeat, float velocity) {
  std::vector<NoteEvent> notes;
  std::istringstream tokens(text);
  std::string token;
  double beat = startBeat;
  while (tokens >> token) {
    const std::size_t colon = token.find(':');
    // A token needs a colon with a name before it, so "C4" or ":1" makes the whole parse return
    // nothing.
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const std::string name = token.substr(0, colon);
    const std::string lengthText = token.substr(colon + 1);
    char* end = nullptr;
    const double beats = std::strtod(lengthText.c_str(), &end);
    // The length must use all the text after the colon and be above zero. Writing !(beats > 0)
    // also rejects NaN.
    if (lengthText.empty() || *end != '\0' || !(beats > 0.0)) return std::nullopt;
    if (name != "r") {
      const auto root = ReadRoot(name);
      // Exactly one character, the octave, must follow the root: "C#6" reads C# in two characters
      // and leaves "6".
      if (!root || root->second + 1 != name.size()) return std::nullopt;
      // For "C#6" the note is 12 * (6 + 1) + 1 = 85, and "C4" gives 60.
      const char octave = name.back();
      if (octave < '0' || octave > '9') return std::nullopt;
      // The octave is the letter's: Cb4 is the B just below C4.
      notes.push_back({beat, beats, 12 * (octave - '0' + 1) + root->first, velocity});
    }
    // Rests advance the beat without adding a note. Empty text gives an empty list rather than
    // nothing.
    beat += beats;
  }
  return notes;
}

std::optional<Chord> ParseChord(const std::string& name) {
  const auto root = ReadRoot(name);
  if (!root) return std::nullopt;
  // Whatever follows the root must match a suffix exactly: "Bbm7" gives root 10 and intervals 0,
  // 3, 7, 10.
  const std::string quality = name.substr(root->second);
  struct Quality {
    const char* suffix;
    std::vector<int> intervals;
  };
  static const std::array<Quality, 9> qualities{{
      {"", {0, 4, 7}},
      {"m", {0, 3, 7}},
      {"7", {0, 4, 7, 10}},
      {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}},
      {"sus4", {0, 5, 7}},
      {"sus2", {0, 2, 7}},
      {"add9", {0, 4, 7, 14}},
      {"6", {0, 4, 7, 9}},
  }};
  for (const Quality& q : qualities) {
    // Adding 12 before the modulo folds Cb (-1) to 11 and B# (12) to 0.
    if (quality == q.suffix) return Chord{(root->first + 12) % 12, q.intervals};
  }
  return std::nullopt;
}

std::vector<int> VoiceChord(const Chord& chord, int centre) {
  std::vector<int> notes;
  for (int interval : chord.intervals) {
    // Intervals past an octave fold back into it, so add9's 14 becomes 2 above the root.
    const int pitchClass = (chord.root + interval) % 12;
    // The note of this pitch class nearest to the centre; ties go down.
    int below = centre - ((centre - pitchClass) % 12 + 12) % 12;
    const int above = below + 12;
    notes.push_back(centre - below <= above - centre ? below : above);
  }
  std::sort(notes.begin(), notes.end());
  // Sorts low to high and drops repeats, so two intervals of one pitch class yield one note.
  notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
  return notes;
}

}  // namespace sounds
