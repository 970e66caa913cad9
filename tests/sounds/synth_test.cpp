// The building blocks: envelopes, filters, noise and buffer mixing.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/sounds/audio_buffer.h"
#include "tools/sounds/synth.h"

namespace sounds {
namespace {

// One envelope scenario. held is how long the note stays down before note-off, in seconds, and it
// may end before the attack or the decay is finished.
struct EnvelopeCase {
  const char* name;
  Envelope envelope;
  double held;
};

// gtest uses this to print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const EnvelopeCase& c, std::ostream* out) { *out << c.name; }

class EnvelopeShape : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeShape, RisesHoldsAndFallsToSilenceWithoutJumps) {
  const Envelope& e = GetParam().envelope;
  const double held = GetParam().held;
  EXPECT_DOUBLE_EQ(e.Level(0.0, held), 0.0);
  EXPECT_DOUBLE_EQ(e.Level(-0.01, held), 0.0);
  // The peak is only checked when the note is still held once the attack is over. A note cut
  // earlier never reaches 1.
  if (held > e.attack) {
    EXPECT_NEAR(e.Level(e.attack, held), 1.0, 1e-9);
  }
  if (held > e.attack + e.decay) {
    EXPECT_NEAR(e.Level(e.attack + e.decay, held), e.sustain, 1e-9);
    EXPECT_NEAR(e.Level(held - 1e-6, held), e.sustain, 1e-9);
  }
  EXPECT_DOUBLE_EQ(e.Level(e.Length(held), held), 0.0);
  EXPECT_DOUBLE_EQ(e.Level(e.Length(held) + 1.0, held), 0.0);

  // Sampled at the audio rate, no step is larger than the attack's slope
  // allows: in particular no jump at note-off, wherever the note is cut.
  const double step = 1.0 / SampleRate;
  // This is the largest change allowed between two samples. A linear attack from 0 to 1 moves
  // step/attack per sample, and the attack is floored at one step so a zero attack still permits a
  // single full jump. Decay and release get five times the slope of a linear fall over the shorter
  // of the two, which leaves room for curves that start steep.
  const double steepest = std::max(step / std::max(e.attack, step), 5.0 * step / std::min(e.decay, e.release));
  double previous = 0.0;
  // previous starts at 0, so the first sample is held to the same bound. Running one step past
  // Length also covers the final drop to zero.
  for (double t = 0.0; t <= e.Length(held) + step; t += step) {
    const double level = e.Level(t, held);
    ASSERT_GE(level, 0.0) << "t=" << t;
    ASSERT_LE(level, 1.0 + 1e-12) << "t=" << t;
    // The 1% and 1e-9 margins absorb floating-point rounding in the sampled times.
    ASSERT_LE(std::fabs(level - previous), steepest * 1.01 + 1e-9) << "t=" << t;
    previous = level;
  }
}

INSTANTIATE_TEST_SUITE_P(Envelopes, EnvelopeShape,
                         testing::Values(EnvelopeCase{"pluck", {0.005, 0.1, 0.5, 0.2}, 0.5},
                                         EnvelopeCase{"pad", {0.7, 0.9, 0.8, 1.5}, 3.0},
                                         EnvelopeCase{"cut_during_attack", {0.3, 0.2, 0.6, 0.4}, 0.1},
                                         EnvelopeCase{"cut_during_decay", {0.01, 0.5, 0.2, 0.3}, 0.2},
                                         EnvelopeCase{"no_sustain", {0.002, 0.4, 0.0, 0.3}, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecayToZero, HalvesEachHalfLifeAndEndsAtZero) {
  EXPECT_DOUBLE_EQ(DecayToZero(0.0, 0.1, 1.0), 1.0);
  EXPECT_NEAR(DecayToZero(0.1, 0.1, 1.0), 0.5, 1e-12);
  EXPECT_NEAR(DecayToZero(0.2, 0.1, 1.0), 0.25, 1e-12);
  // A plain halving would still be 2^-10 ≈ 0.001 after ten 0.1 s half-lives. Passing within 1e-6
  // at t = 1 shows the curve is pulled down to reach zero at the end time.
  EXPECT_NEAR(DecayToZero(1.0 - 1e-9, 0.1, 1.0), 0.0, 1e-6);
  EXPECT_EQ(DecayToZero(1.0, 0.1, 1.0), 0.0);
  // Times before 0 give silence, not a value above 1.
  EXPECT_EQ(DecayToZero(-0.001, 0.1, 1.0), 0.0);
}

// Gain of a filter output for a steady sine, measured after settling.
double FilterGain(double frequency, double cutoff, char output) {
  StateVariableFilter filter;
  double inPower = 0.0, outPower = 0.0;
  const int settle = SampleRate / 10;
  for (int i = 0; i < SampleRate / 2; ++i) {
    // Sample i of a unit sine at frequency Hz.
    const float in = static_cast<float>(std::sin(TwoPi * frequency * i / SampleRate));
    const StateVariableFilter::Output out = filter.Process(in, cutoff, 0.707);
    // Any character other than 'l' or 'b' selects the high-pass output.
    const float picked = output == 'l' ? out.low : output == 'b' ? out.band : out.high;
    // The first tenth of a second is skipped so the filter's start-up transient is left out of
    // both sums.
    if (i >= settle) {
      inPower += double(in) * in;
      outPower += double(picked) * picked;
    }
  }
  // Both sums run over the same samples, so the square root of their ratio is the output-to-input
  // RMS amplitude ratio.
  return std::sqrt(outPower / inPower);
}

TEST(StateVariableFilter, PassesItsBandAndStopsTheRest) {
  struct Case {
    double frequency;
    char output;
    double minGain;
    double maxGain;
  };
  // The cutoff is 1000 Hz with resonance 0.707. 100 Hz and 10 kHz lie a decade on either side, so
  // low-pass and high-pass should pass about 1 on their own side and about 0 on the other.
  const Case cases[] = {
      {100.0, 'l', 0.95, 1.05},  {10000.0, 'l', 0.0, 0.05}, {100.0, 'h', 0.0, 0.05},
      {10000.0, 'h', 0.95, 1.05}, {1000.0, 'b', 0.4, 0.8},  {50.0, 'b', 0.0, 0.1},
      {1000.0, 'l', 0.6, 0.8},   // -3 dB at the cutoff
  };
  for (const Case& c : cases) {
    const double gain = FilterGain(c.frequency, 1000.0, c.output);
    EXPECT_GE(gain, c.minGain) << c.frequency << " Hz, output " << c.output;
    EXPECT_LE(gain, c.maxGain) << c.frequency << " Hz, output " << c.output;
  }
}

TEST(OnePoleLowPass, SettlesOnSteadyInputAndDampsFastChanges) {
  OnePoleLowPass filter(500.0);
  float out = 0.0f;
  for (int i = 0; i < SampleRate / 10; ++i) out = filter.Process(1.0f);
  EXPECT_NEAR(out, 1.0f, 1e-3f);
  OnePoleLowPass alternating(500.0);
  float swing = 0.0f;
  // Alternating ±1 is the fastest signal the sample rate allows, so a low-pass has to hold its
  // output below 0.1.
  for (int i = 0; i < 1000; ++i) swing = std::max(swing, std::fabs(alternating.Process(i % 2 ? 1.0f : -1.0f)));
  EXPECT_LT(swing, 0.1f);
}

TEST(NoiseSource, SameSeedSameNoiseWithinRangeAndCentred) {
  NoiseSource a(7), b(7), c(8);
  double sum = 0.0;
  bool differs = false;
  for (int i = 0; i < 100000; ++i) {
    const float x = a.Next();
    ASSERT_EQ(x, b.Next());
    ASSERT_GE(x, -1.0f);
    ASSERT_LT(x, 1.0f);
    // Seed 8 only has to differ somewhere in the run, not at every sample.
    differs = differs || x != c.Next();
    sum += x;
  }
  EXPECT_TRUE(differs);
  // 100000 samples spread over [-1, 1) should average within 0.01 of zero.
  EXPECT_NEAR(sum / 100000.0, 0.0, 0.01);
}

TEST(NoteFrequency, EqualTemperamentAroundA440) {
  EXPECT_DOUBLE_EQ(NoteFrequency(69), 440.0);
  // Twelve steps up doubles the frequency: 69 + 12 gives 880 Hz.
  EXPECT_NEAR(NoteFrequency(81), 880.0, 1e-9);
  // Nine steps below 69 gives 440 · 2^(-9/12) ≈ 261.63 Hz.
  EXPECT_NEAR(NoteFrequency(60), 261.6256, 1e-3);
}

TEST(Mixing, PlainMixDropsTheOverhangAndWrappedMixFoldsItOntoTheStart) {
  const Samples source{1.0f, 2.0f, 3.0f, 4.0f};
  Samples plain(5, 0.0f);
  MixInto(plain, source, 3, 0.5f);
  // Offset 3 with gain 0.5 puts 1·0.5 at index 3 and 2·0.5 at index 4. The source values 3 and 4
  // would fall past the end, so they are dropped.
  EXPECT_EQ(plain, (Samples{0.0f, 0.0f, 0.0f, 0.5f, 1.0f}));

  Samples wrapped(5, 1.0f);
  MixIntoWrapped(wrapped, source, 3, 0.5f);
  // Wrapped, the overhang lands on indices 0 and 1: 1 + 1.5 = 2.5 and 1 + 2.0 = 3.0. Index 2
  // receives nothing and stays 1.
  EXPECT_EQ(wrapped, (Samples{2.5f, 3.0f, 1.0f, 1.5f, 2.0f}));

  // An offset past the end starts where it would in the repeated loop; a
  // source longer than the loop goes round more than once.
  Samples twice(2, 0.0f);
  MixIntoWrapped(twice, source, 7, 1.0f);
  // Offset 7 wraps to 1 in a loop of 2. The source then alternates: 1 at index 1, 2 at 0, 3 at 1,
  // 4 at 0.
  EXPECT_EQ(twice, (Samples{2.0f + 4.0f, 1.0f + 3.0f}));
}

TEST(Levels, PeakRmsAndScaling) {
  Samples samples{0.0f, -0.5f, 0.25f, 0.5f};
  EXPECT_FLOAT_EQ(PeakLevel(samples), 0.5f);
  EXPECT_NEAR(RmsLevel(samples), std::sqrt((0.25 + 0.0625 + 0.25) / 4.0), 1e-6);
  // The expected 0.5 shows the arguments select one sample starting at index 1, which is -0.5.
  EXPECT_NEAR(RmsLevel(samples, 1, 1), 0.5, 1e-6);
  // A start past the end gives 0 rather than reading outside the buffer.
  EXPECT_EQ(RmsLevel(samples, 9, 1), 0.0f);
  ScaleToPeak(samples, 0.8f);
  // The gain is 0.8 / 0.5 = 1.6, so -0.5 becomes -0.8 and 0.25 becomes 0.4.
  EXPECT_EQ(samples, (Samples{0.0f, -0.8f, 0.4f, 0.8f}));
  Samples silence(4, 0.0f);
  ScaleToPeak(silence, 0.8f);
  // A zero peak leaves the buffer untouched instead of dividing by zero.
  EXPECT_EQ(silence, Samples(4, 0.0f));
  EXPECT_EQ(FramesFor(0.5), std::size_t(SampleRate / 2));
}

}  // namespace
}  // namespace sounds
