/*
 * Synthesises each one-shot effect sample by sample into a buffer of FramesFor(length) frames,
 * using small local helpers: a phase-accumulating sine Oscillator, the RiseIn fade curve, the
 * exponential Glide pitch curve and the harmonic BrassSample. Each maker owns its oscillators,
 * filters and noise source, so the makers share no state and may run in any order or at once.
 * Every layer gets its own gain and decay constant before the layers are summed.
 */
#include "tools/sounds/effects.h"

#include <algorithm>
#include <cmath>

#include "tools/sounds/synth.h"

namespace sounds {

namespace {

// A sine oscillator whose frequency may change every sample.
class Oscillator {
 public:
  // Returns the sine of the current phase before advancing it, so the first sample is sin(0) = 0.
  // Calling it once per sample with a changing frequency integrates that frequency, so glides have
  // no jumps.
  float Next(double frequencyHz) {
    const float value = static_cast<float>(std::sin(phase_));
    // Wrapping below TwoPi keeps the phase small, so sin stays precise however long the oscillator
    // runs.
    phase_ = std::fmod(phase_ + TwoPi * frequencyHz / SampleRate, TwoPi);
    return value;
  }

 private:
  double phase_ = 0.0;
};

// Smooth rise from 0 to 1 over `seconds` (a raised cosine).
double RiseIn(double t, double seconds) {
  // Negative t gives 0, which lets the makers delay a fade: 1 - RiseIn(t - start, span) stays 1
  // until start, then falls to 0 over span.
  if (t >= seconds) return 1.0;
  if (t <= 0.0) return 0.0;
  return 0.5 - 0.5 * std::cos(Pi * t / seconds);
}

// Frequency sliding exponentially from `from` towards `to` with the given
// time constant.
double Glide(double t, double from, double to, double timeConstant) {
  // Equals `from` at t = 0 and closes about 63% of the remaining gap per time constant: 900
  // towards 650 Hz with 0.01 s is about 742 Hz at t = 0.01.
  return to + (from - to) * std::exp(-t / timeConstant);
}

// Brass-like tone: a band-limited sawtooth whose upper harmonics open with
// the level, as a brass note brightens when blown harder.
float BrassSample(double phase, double frequencyHz, double brightness) {
  double value = 0.0;
  for (int harmonic = 1; harmonic <= 10; ++harmonic) {
    // Harmonics above 45% of SampleRate are dropped to avoid aliasing, so low notes get all ten
    // harmonics and high notes get fewer.
    if (frequencyHz * harmonic > SampleRate * 0.45) break;
    // With brightness 1 the weights are a sawtooth's 1/h. Smaller values fade the upper harmonics
    // faster: at 0.5 the third harmonic gets 0.25/3.
    const double weight = std::pow(brightness, harmonic - 1) / harmonic;
    value += weight * std::sin(phase * harmonic);
  }
  return static_cast<float>(value);
}

}  // namespace

// Three layers with their own decay constants: a 2300 Hz ping, a body gliding from 900 towards 650
// Hz, and the filter's high output of noise as a short hiss.
Samples MakeClick() {
  const double length = 0.07;
  Samples out(FramesFor(length));
  NoiseSource noise(11);
  StateVariableFilter air;
  Oscillator high, body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SampleRate;
    const float hiss = air.Process(noise.Next(), 5000.0, 0.7).high;
    out[i] = static_cast<float>(0.55 * high.Next(2300.0) * DecayToZero(t, 0.004, length) +
                                0.45 * body.Next(Glide(t, 900.0, 650.0, 0.01)) * DecayToZero(t, 0.010, length) +
                                0.35 * hiss * DecayToZero(t, 0.002, length));
  }
  return out;
}

// No noise here, just two sines at 2950 and 4420 Hz under a 0.8 ms raised-cosine attack, so the
// very short tick does not start with a step.
Samples MakeOver() {
  const double length = 0.05;
  Samples out(FramesFor(length));
  Oscillator tone, overtone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SampleRate;
    const double level = RiseIn(t, 0.0008) * DecayToZero(t, 0.006, length);
    out[i] = static_cast<float>(level * (0.75 * tone.Next(2950.0) + 0.25 * overtone.Next(4420.0)));
  }
  return out;
}

Samples MakeTik() {
  const double length = 0.06;
  Samples out(FramesFor(length));
  NoiseSource noise(23);
  StateVariableFilter knock;
  Oscillator wood, ring;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SampleRate;
    // Band output of noise around 2500 Hz, with the shortest decay of the three layers, so the tap
    // dies first.
    const float tap = knock.Process(noise.Next(), 2500.0, 2.0).band;
    out[i] = static_cast<float>(0.6 * wood.Next(1150.0) * DecayToZero(t, 0.007, length) +
                                0.25 * ring.Next(2680.0) * DecayToZero(t, 0.004, length) +
                                0.5 * tap * DecayToZero(t, 0.0015, length));
  }
  return out;
}

Samples MakeSpin() {
  const double length = 1.3;
  Samples out(FramesFor(length));
  NoiseSource noise(37);
  StateVariableFilter wind, wind2;
  Oscillator hum, shimmer;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SampleRate;
    // The sweep follows the turn: it speeds up, peaks past the middle and
    // settles as the board comes to rest.
    const double progress = t / length;
    // The power skews the half-sine so the swing is 0 at both ends and reaches 1 at progress
    // 0.5^1.25, about 0.42, or 0.55 s.
    const double swing = std::sin(Pi * std::pow(progress, 0.8));
    // As the swing goes from 0 to 1, the band centre rises 2.6 octaves, from 350 Hz to about 2120
    // Hz, and the hum's pitch rises from 180 to 360 Hz.
    const double cutoff = 350.0 * std::pow(2.0, 2.6 * swing);
    const float n = noise.Next();
    const float air = wind.Process(n, cutoff, 2.5).band + 0.5f * wind2.Process(n, cutoff * 1.5, 3.0).band;
    // A 30 ms fade-in, then a level that grows from 0.55 to 1 with the swing, then a fade to zero
    // over the last 0.35 s.
    const double level = RiseIn(t, 0.03) * (0.55 + 0.45 * swing) * (1.0 - RiseIn(t - (length - 0.35), 0.35));
    const double pitch = 180.0 * std::pow(2.0, swing);
    const double tone = 0.35 * hum.Next(pitch) + 0.12 * shimmer.Next(pitch * 2.01);
    out[i] = static_cast<float>(level * (0.8 * air + tone * (0.4 + 0.6 * swing)));
  }
  return out;
}

Samples MakeClear() {
  const double length = 0.35;
  Samples out(FramesFor(length));
  NoiseSource noise(41);
  StateVariableFilter sparkle;
  Oscillator carrier2, modulator;
  const double root = NoteFrequency(84);   // C6
  const double fifth = NoteFrequency(91);  // G6
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SampleRate;
    // The frequency-modulated bell is brightest at its start, which gives the
    // instant, glassy attack that survives being restarted every frame.
    const double index = 2.2 * std::exp(-t / 0.03);
    // The modulator runs at 3.5 times the root. Its index starts at 2.2 and is about 0.8 after 30
    // ms.
    const double mod = index * modulator.Next(root * 3.5);
    // The carrier's phase comes from t rather than from an Oscillator, because the modulation is
    // added to the phase itself.
    const double bell = std::sin(TwoPi * root * t + mod) * DecayToZero(t, 0.07, length);
    const double upper = carrier2.Next(fifth) * DecayToZero(t, 0.05, length);
    const float crack = sparkle.Process(noise.Next(), 7000.0, 0.8).high;
    out[i] = static_cast<float>(0.6 * bell + 0.3 * upper + 0.4 * crack * DecayToZero(t, 0.0025, length));
  }
  return out;
}

Samples MakeSwirl() {
  const double length = 0.95;
  Samples out(FramesFor(length));
  NoiseSource noise(53);
  StateVariableFilter wind;
  Oscillator voice, voice2, wobble;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SampleRate;
    const double progress = t / length;
    // The pitch rises 2.2 octaves over the length, from 260 Hz to about 1190 Hz, and the wind band
    // follows at twice that.
    const double sweep = 260.0 * std::pow(2.0, 2.2 * progress);
    // The vibrato depth grows from 0 to 4% and its rate from 7 to 13 Hz as the sweep goes on.
    const double vibrato = 1.0 + 0.04 * progress * wobble.Next(7.0 + 6.0 * progress);
    const double tone = 0.5 * voice.Next(sweep * vibrato) + 0.3 * voice2.Next(sweep * 1.503 * vibrato);
    const float air = wind.Process(noise.Next(), sweep * 2.0, 4.0).band;
    // Full level after a 12 ms fade-in until 0.45 s, then a raised-cosine fade that reaches 0 at
    // the end.
    const double level = RiseIn(t, 0.012) * (1.0 - RiseIn(t - 0.45, length - 0.45));
    out[i] = static_cast<float>(level * (tone + 0.6 * air));
  }
  return out;
}

Samples MakePop() {
  const double length = 0.12;
  Samples out(FramesFor(length));
  Oscillator body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SampleRate;
    // The pitch falls from 1250 towards 420 Hz with a 12 ms constant, and the 0.4 ms rise removes
    // the step at the start.
    const double pitch = Glide(t, 1250.0, 420.0, 0.012);
    out[i] = static_cast<float>(body.Next(pitch) * RiseIn(t, 0.0004) * DecayToZero(t, 0.022, length));
  }
  return out;
}

Samples MakeSet() {
  const double length = 0.1;
  Samples out(FramesFor(length));
  NoiseSource noise(67);
  OnePoleLowPass soften(1800.0);
  Oscillator thud;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SampleRate;
    // A lower version of the pop's glide, 240 towards 115 Hz. The whole sum sits under a 1 ms
    // fade-in.
    const double pitch = Glide(t, 240.0, 115.0, 0.015);
    const double tap = soften.Process(noise.Next()) * DecayToZero(t, 0.003, length);
    out[i] = static_cast<float>(RiseIn(t, 0.001) *
                                (0.9 * thud.Next(pitch) * DecayToZero(t, 0.02, length) + 0.5 * tap));
  }
  return out;
}

Samples MakeMove() {
  const double length = 0.32;
  Samples out(FramesFor(length));
  NoiseSource noise(71);
  StateVariableFilter wind;
  Oscillator glide;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / SampleRate;
    const double progress = t / length;
    // The band centre doubles over the length, from 900 to 1800 Hz.
    const float air = wind.Process(noise.Next(), 900.0 * std::pow(2.0, progress), 3.0).band;
    const double tone = glide.Next(Glide(t, 640.0, 520.0, 0.08));
    // The fade-out starts at 0.05 s and spans the rest, so most of the sound is falling away.
    const double level = RiseIn(t, 0.008) * (1.0 - RiseIn(t - 0.05, length - 0.05));
    out[i] = static_cast<float>(level * (0.9 * air + 0.22 * tone));
  }
  return out;
}

Samples MakeLevelup() {
  const double length = 1.8;
  // Zero-filled because the notes overlap and are added in rather than written.
  Samples out(FramesFor(length), 0.0f);
  struct FanfareNote {
    double start;
    double held;
    int note;
    float gain;
  };
  // A rising C major arpeggio that lands on a held chord.
  const FanfareNote notes[] = {
      {0.00, 0.10, 72, 0.8f}, {0.12, 0.10, 76, 0.8f}, {0.24, 0.10, 79, 0.8f},
      {0.36, 0.95, 84, 1.0f}, {0.36, 0.95, 76, 0.5f}, {0.36, 0.95, 79, 0.5f}, {0.36, 0.95, 72, 0.45f},
  };
  const Envelope brass{0.012, 0.15, 0.6, 0.4};
  for (const FanfareNote& n : notes) {
    const double frequency = NoteFrequency(n.note);
    const std::size_t first = FramesFor(n.start);
    // Each note renders for the envelope's full length. The loop below stops at the end of out,
    // cutting any tail that would run past it.
    const std::size_t count = FramesFor(brass.Length(n.held));
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
      const double t = double(i) / SampleRate;
      const double level = brass.Level(t, n.held);
      // A 0.4% vibrato at 5.5 Hz. It is zero for the first 0.3 s of a note and fades in over the
      // next 0.3 s.
      const double vibrato = 1.0 + 0.004 * RiseIn(t - 0.3, 0.3) * std::sin(TwoPi * 5.5 * t);
      // Wrapping at a multiple of TwoPi leaves sin(phase * harmonic) unchanged for every whole
      // harmonic while keeping the phase bounded.
      phase = std::fmod(phase + TwoPi * frequency * vibrato / SampleRate, TwoPi * 64.0);
      // Brightness goes from 0.35 at silence to 0.75 at full level, so louder moments are
      // brighter.
      out[first + i] += n.gain * static_cast<float>(level) * BrassSample(phase, frequency, 0.35 + 0.4 * level);
    }
  }
  // A sparkle on top of the landing chord.
  const std::size_t sparkleStart = FramesFor(0.36);
  for (std::size_t i = sparkleStart; i < out.size(); ++i) {
    const double t = double(i - sparkleStart) / SampleRate;
    // An FM sparkle at note 96 with the modulator at twice the carrier. The index of 1.5 decays
    // with a 50 ms constant, and the level fades over the time left after 0.36 s.
    out[i] += static_cast<float>(0.35 * std::sin(TwoPi * NoteFrequency(96) * t + 1.5 * std::exp(-t / 0.05) *
                                                                              std::sin(TwoPi * NoteFrequency(96) * 2.0 * t)) *
                                 DecayToZero(t, 0.12, length - 0.36));
  }
  return out;
}

}  // namespace sounds
