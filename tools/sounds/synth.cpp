/*
 * Implements the synth blocks: note-to-frequency conversion, xorshift noise, ADSR and decay
 * envelopes, and two filters. The envelopes are pure functions of time. The noise source and the
 * filters carry state in members between calls, so one instance serves one signal, fed sample by
 * sample in order.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>

#include "tools/sounds/audio_buffer.h"

namespace sounds {

// Each 12 notes doubles the frequency; for example, note 81 gives 440 × 2 = 880 Hz.
double NoteFrequency(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

// An xorshift state of zero stays zero forever, so a zero seed is replaced by a fixed nonzero
// value.
NoiseSource::NoiseSource(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

float NoiseSource::Next() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

double NoiseSource::Uniform() {
  // xorshift32: plenty for audio noise and fixed across compilers.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Dividing the 32-bit state by 2^32 keeps the result below 1.
  return state_ / 4294967296.0;
}

namespace {

// Curve from 1 down to 0 over x in [0, 1] that starts steep like an
// exponential and lands on zero.
double FallCurve(double x) {
  if (x <= 0.0) return 1.0;
  if (x >= 1.0) return 0.0;
  constexpr double steepness = 5.0;
  const double floor = std::exp(-steepness);
  // Subtracting exp(−5), about 0.0067, and rescaling pins x=0 to 1 and x=1 to exactly 0; for x=0.5
  // this gives (0.0821−0.0067)/0.9933 ≈ 0.076.
  return (std::exp(-steepness * x) - floor) / (1.0 - floor);
}

}  // namespace

double Envelope::Level(double t, double held) const {
  if (t < 0.0 || t >= Length(held)) return 0.0;
  auto heldLevel = [this](double u) {
    // A zero attack starts the note at full level.
    if (u < attack) return attack > 0.0 ? u / attack : 1.0;
    const double intoDecay = u - attack;
    if (decay <= 0.0 || intoDecay >= decay) return sustain;
    return sustain + (1.0 - sustain) * FallCurve(intoDecay / decay);
  };
  if (t < held) return heldLevel(t);
  // The release starts from whatever level the note had at note-off, even mid-attack, so the level
  // never jumps.
  const double atRelease = heldLevel(held);
  if (release <= 0.0) return 0.0;
  return atRelease * FallCurve((t - held) / release);
}

double DecayToZero(double t, double halfLife, double end) {
  if (t < 0.0 || t >= end) return 0.0;
  const double level = std::exp2(-t / halfLife);
  // For end=1 s the level is a pure exponential until 0.9 s, then is scaled by a straight ramp
  // from 1 down to 0.
  const double fadeStart = end * 0.9;
  if (t < fadeStart) return level;
  return level * (end - t) / (end - fadeStart);
}

StateVariableFilter::Output StateVariableFilter::Process(float input, double cutoffHz, double resonance) {
  // The clamp keeps tan finite and g above zero; at 0.45 × SampleRate the argument is 0.45π.
  const double cutoff = std::clamp(cutoffHz, 10.0, SampleRate * 0.45);
  const double g = std::tan(Pi * cutoff / SampleRate);
  // k is the inverse of resonance, capped at 20 by the floor.
  const double k = 1.0 / std::max(resonance, 0.05);
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = input - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  // The high-pass output is what remains of the input after the band and low parts are removed.
  const double high = input - k * v1 - v2;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(high)};
}

OnePoleLowPass::OnePoleLowPass(double cutoffHz)
    : coefficient_(1.0 - std::exp(-TwoPi * cutoffHz / SampleRate)) {}

float OnePoleLowPass::Process(float input) {
  // Each sample moves the state that fraction of the way toward the input.
  state_ += coefficient_ * (input - state_);
  return static_cast<float>(state_);
}

}  // namespace sounds
