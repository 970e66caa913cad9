// Small building blocks of the synthesisers: noise, envelopes, filters.
#pragma once

#include <cstdint>

namespace sounds {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double NoteFrequency(double midiNote);

// Deterministic white noise in [-1, 1), so every build makes the same files.
class NoiseSource {
 public:
  explicit NoiseSource(std::uint32_t seed);
  float Next();
  // A uniform draw in [0, 1).
  double Uniform();

 private:
  std::uint32_t state_;
};

// Attack-decay-sustain-release envelope over a held note. The attack is a
// straight rise, decay and release are exponential-looking curves that reach
// exactly zero at their ends, so a note never ends with a jump.
struct Envelope {
  double attack = 0.005;   // seconds from 0 to 1
  double decay = 0.1;      // seconds from 1 to sustain
  double sustain = 0.7;    // level while held
  double release = 0.2;    // seconds from the level at note-off to 0

  // Level at `t` seconds after note-on for a note held `held` seconds.
  double Level(double t, double held) const;
  // Seconds after note-on until the envelope is silent for good.
  double Length(double held) const { return held + release; }
};

// Exponential fall with the given half life that is forced to reach exactly
// zero at `end` seconds (a short fade over the last 10 % of the span).
double DecayToZero(double t, double halfLife, double end);

// Topology-preserving state-variable filter; the cutoff may change every
// sample (sweeps) without blowing up.
class StateVariableFilter {
 public:
  struct Output {
    float low;
    float band;
    float high;
  };
  // resonance: 0.5 (flat) up to ~10 (sharp peak).
  Output Process(float input, double cutoffHz, double resonance);

 private:
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

// One-pole low-pass, for gentle darkening.
class OnePoleLowPass {
 public:
  explicit OnePoleLowPass(double cutoffHz);
  float Process(float input);

 private:
  double coefficient_;
  double state_ = 0.0;
};

}  // namespace sounds
