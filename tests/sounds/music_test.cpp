// The loop sequencer: tune and chord notation, voicing, seamless rendering,
// and the three pieces built with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/sounds/music.h"
#include "tools/sounds/songs.h"

namespace sounds {
namespace {

TEST(ParseTune, NotesFollowOneAnotherAndRestsTakeTime) {
  const auto notes = ParseTune("C4:1 r:0.5 F#5:2 Bb3:0.25 Cb4:1 B#3:1 A0:1", 8.0, 0.7f);
  ASSERT_TRUE(notes.has_value());
  struct Expected {
    double beat;
    double beats;
    int note;
  };
  const Expected expected[] = {{8.0, 1, 60}, {9.5, 2, 78}, {11.5, 0.25, 58}, {11.75, 1, 59}, {12.75, 1, 60},
                               {13.75, 1, 21}};
  ASSERT_EQ(notes->size(), std::size(expected));
  for (std::size_t i = 0; i < notes->size(); ++i) {
    EXPECT_DOUBLE_EQ((*notes)[i].beat, expected[i].beat) << i;
    EXPECT_DOUBLE_EQ((*notes)[i].beats, expected[i].beats) << i;
    EXPECT_EQ((*notes)[i].note, expected[i].note) << i;
    EXPECT_FLOAT_EQ((*notes)[i].velocity, 0.7f) << i;
  }
  // Empty text is a valid tune with no notes, not a failure.
  EXPECT_TRUE(ParseTune("")->empty());
}

TEST(ParseTune, RejectsMalformedTokens) {
  // The cases are: a missing length, a missing or unknown letter, a missing or two-digit octave, a
  // zero, negative or non-numeric length, a double accidental, lower case, and a final token with
  // no length.
  for (const char* bad : {"C4", "C4:", ":1", "H4:1", "C:1", "C44:1", "C4:0", "C4:-1", "C4:x", "C#b4:1", "c4:1",
                          "C4:1 D4"}) {
    EXPECT_FALSE(ParseTune(bad).has_value()) << bad;
  }
}

TEST(ParseChord, RootAndQualities) {
  struct Case {
    const char* name;
    int root;
    std::vector<int> intervals;
  };
  // The root is a pitch class counted up from C, so Cb wraps to 11. The intervals are semitones
  // above the root, and add9 reaches 14, past the octave.
  const Case cases[] = {
      {"C", 0, {0, 4, 7}},          {"Am", 9, {0, 3, 7}},         {"G7", 7, {0, 4, 7, 10}},
      {"Dm7", 2, {0, 3, 7, 10}},    {"Gmaj7", 7, {0, 4, 7, 11}},  {"Asus4", 9, {0, 5, 7}},
      {"F#m7", 6, {0, 3, 7, 10}},   {"Bb", 10, {0, 4, 7}},        {"Cb", 11, {0, 4, 7}},
      {"Dsus2", 2, {0, 2, 7}},      {"Cadd9", 0, {0, 4, 7, 14}},  {"F6", 5, {0, 4, 7, 9}},
  };
  for (const Case& c : cases) {
    const auto chord = ParseChord(c.name);
    ASSERT_TRUE(chord.has_value()) << c.name;
    EXPECT_EQ(chord->root, c.root) << c.name;
    EXPECT_EQ(chord->intervals, c.intervals) << c.name;
  }
  // Empty names, unknown letters or qualities, lower case and trailing spaces are all refused.
  for (const char* bad : {"", "H", "Cmin", "c", "C7b9", "Am "}) EXPECT_FALSE(ParseChord(bad).has_value()) << bad;
}

TEST(VoiceChord, EveryChordToneOnceWithinHalfAnOctaveOfTheCentre) {
  for (const char* name : {"C", "Am", "G7", "F#m7", "Bbmaj7", "Asus4", "Cadd9"}) {
    const Chord chord = *ParseChord(name);
    // Each chord is voiced around three centres to check the result in different registers.
    for (int centre : {48, 60, 66}) {
      const std::vector<int> notes = VoiceChord(chord, centre);
      ASSERT_EQ(notes.size(), chord.intervals.size()) << name;
      EXPECT_TRUE(std::is_sorted(notes.begin(), notes.end()));
      for (std::size_t i = 0; i < notes.size(); ++i) {
        // Every note must lie within six semitones of the centre. This forces intervals such as
        // add9's 14 to be folded into the octave around it.
        EXPECT_LE(std::abs(notes[i] - centre), 6) << name << " around " << centre;
      }
      for (int interval : chord.intervals) {
        // Notes are compared modulo 12, so each chord tone must appear exactly once in some
        // octave.
        const int pitchClass = (chord.root + interval) % 12;
        EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [&](int n) { return n % 12 == pitchClass; }), 1)
            << name << " pitch class " << pitchClass;
      }
    }
  }
}

// The largest step between neighbouring samples within `span` samples of
// either end of the loop.
float LargestStepNearEnds(const Samples& s, std::size_t span) {
  float largest = 0.0f;
  for (std::size_t i = 0; i + 1 < span; ++i) largest = std::max(largest, std::fabs(s[i + 1] - s[i]));
  // Requires span <= s.size(), because this loop starts at s.size() - span.
  for (std::size_t i = s.size() - span; i + 1 < s.size(); ++i) largest = std::max(largest, std::fabs(s[i + 1] - s[i]));
  return largest;
}

// At 120 bpm a beat lasts half a second, so 2 bars of 4 beats make a 4-second loop.
TEST(RenderLoop, ANoteRingingPastTheEndCarriesOnAtTheStart) {
  Song song;
  song.beatsPerMinute = 120;
  song.beatsPerBar = 4;
  song.bars = 2;
  song.reverbMix = 0.3f;
  // One long pad note in the last beat: its release runs well past the end.
  song.parts.push_back(Part{Instrument::Pad, 1.0f, 0.0f, {{7.0, 1.0, 57, 1.0f}}});
  const StereoSamples loop = RenderLoop(song);

  ASSERT_EQ(loop.left.size(), std::size_t(SampleRate * 4));  // 8 beats of half a second
  ASSERT_EQ(loop.right.size(), loop.left.size());
  // The test expects the rendered loop to be scaled so that its peak is exactly 1.
  EXPECT_FLOAT_EQ(PeakLevel(loop), 1.0f);
  // The tail is heard at the start of the loop rather than cut off.
  EXPECT_GT(RmsLevel(loop.left, 0, FramesFor(0.1)), 0.05f);
  for (const Samples* channel : {&loop.left, &loop.right}) {
    // The wrap-around from the last sample to the first must be no larger than the steps made
    // within 2000 samples of either end.
    const float jump = std::fabs(channel->front() - channel->back());
    EXPECT_LE(jump, LargestStepNearEnds(*channel, 2000));
  }
}

TEST(RenderLoop, DrumsAndEveryInstrumentSoundAtTheirBeat) {
  for (Instrument instrument : {Instrument::Pad, Instrument::Piano, Instrument::Bell, Instrument::Lead,
                                Instrument::Bass}) {
    Song song;
    song.beatsPerMinute = 100;
    song.bars = 1;
    song.reverbMix = 0.0f;
    // The note starts at beat 2 and lasts half a beat, while the kick is on beat 0. With reverb
    // off, nothing should sound in between.
    song.parts.push_back(Part{instrument, 1.0f, 0.0f, {{2.0, 0.5, 60, 1.0f}}});
    song.drums.push_back({0.0, Drum::Kick, 1.0f});
    const StereoSamples loop = RenderLoop(song);
    const std::size_t beat = SamplesPerBeat(song);
    // Something in the first beat (the kick), then silence until the note.
    EXPECT_GT(RmsLevel(loop.left, 0, beat / 4), 0.01f);
    // From beat 1.5 to beat 2 the kick must have died away and nothing may sound yet.
    EXPECT_LT(PeakLevel(Samples(loop.left.begin() + beat + beat / 2, loop.left.begin() + 2 * beat)), 1e-4f);
    // The note must be audible in its first half beat.
    EXPECT_GT(RmsLevel(loop.left, 2 * beat, beat / 2), 0.01f) << static_cast<int>(instrument);
  }
}

// Strength of one frequency in samples [first, first + count) (a single
// bin of a Fourier transform).
double Strength(const Samples& samples, std::size_t first, std::size_t count, double frequency) {
  // Correlates the window with a cosine and a sine at the given frequency and divides the
  // magnitude by count. A sine of amplitude A at exactly that frequency comes out near A / 2.
  double re = 0.0, im = 0.0;
  for (std::size_t i = first; i < first + count; ++i) {
    const double phase = 2.0 * 3.14159265358979 * frequency * double(i) / SampleRate;
    re += samples[i] * std::cos(phase);
    im += samples[i] * std::sin(phase);
  }
  return std::sqrt(re * re + im * im) / double(count);
}

// At 60 bpm a beat is one second. The note lasts 3 s, and the second second is measured, past the
// attack.
TEST(RenderLoop, EveryInstrumentPlaysTheNoteItIsGiven) {
  for (Instrument instrument : {Instrument::Pad, Instrument::Piano, Instrument::Bell, Instrument::Lead,
                                Instrument::Bass}) {
    Song song;
    song.beatsPerMinute = 60;
    song.bars = 1;
    song.reverbMix = 0.0f;
    song.parts.push_back(Part{instrument, 1.0f, 0.0f, {{0.0, 3.0, 69, 1.0f}}});  // A4, 440 Hz
    const Samples left = RenderLoop(song).left;
    const std::size_t first = FramesFor(1.0), count = FramesFor(1.0);
    const double note = Strength(left, first, count, 440.0);
    // Well clear of the semitones either side and of the octave below.
    for (double other : {415.3, 466.16, 220.0}) {
      EXPECT_GT(note, 3.0 * Strength(left, first, count, other)) << static_cast<int>(instrument) << " vs " << other;
    }
  }
}

// make builds the song, and minSeconds and maxSeconds bound the length of its loop.
struct SongCase {
  const char* name;
  Song (*make)();
  double minSeconds;
  double maxSeconds;
};

class Pieces : public testing::TestWithParam<SongCase> {};

TEST_P(Pieces, WholeBarsOfWholeSamplesWithEveryNoteInsideTheLoop) {
  const Song song = GetParam().make();
  // This holds when SampleRate * 60 divided by bpm gives a whole number of samples per beat, so
  // bar boundaries fall exactly on samples.
  EXPECT_EQ(SampleRate * 60 % song.beatsPerMinute, 0) << "a beat must be a whole number of samples";
  const double seconds = double(LoopFrames(song)) / SampleRate;
  EXPECT_GE(seconds, GetParam().minSeconds);
  EXPECT_LE(seconds, GetParam().maxSeconds);
  // Every note and drum hit must start in [0, beats) and so lie inside the loop.
  const double beats = double(song.bars * song.beatsPerBar);
  std::size_t notes = 0;
  for (const Part& part : song.parts) {
    for (const NoteEvent& note : part.notes) {
      EXPECT_GE(note.beat, 0.0);
      EXPECT_LT(note.beat, beats);
      EXPECT_GT(note.beats, 0.0);
      ++notes;
    }
  }
  for (const DrumHit& hit : song.drums) {
    EXPECT_GE(hit.beat, 0.0);
    EXPECT_LT(hit.beat, beats);
  }
  // Music, not a drone: well over a note a beat.
  EXPECT_GT(double(notes), beats);
}

// Each instance is named after SongCase::name in the test output.
INSTANTIATE_TEST_SUITE_P(Music, Pieces,
                         testing::Values(SongCase{"MainMenu", MainMenuSong, 30.0, 60.0},
                                         SongCase{"ModeSelect", ModeSelectSong, 20.0, 90.0},
                                         SongCase{"Playing", PlayingSong, 45.0, 120.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sounds
