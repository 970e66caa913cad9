// The finished files, read back as the game reads them: names, formats,
// lengths, levels, sharp starts and seamless loops.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "decoded_sound_support.h"
#include "tools/sounds/sound_catalogue.h"
#include "tools/sounds/sound_files.h"

namespace sounds {
namespace {

// What the game and the launcher load, and how long each may last.
struct ExpectedFile {
  const char* name;
  double minSeconds;
  double maxSeconds;
  bool restartsOften;  // must be heard within the first few milliseconds
  // Music is checked for a seamless loop; everything else must end in silence.
  bool music;
};

// The names are compared with the catalogue, and the two bounds, in seconds, limit the decoded
// length.
constexpr ExpectedFile expectedFiles[] = {
    {"click.ogg", 0.02, 0.3, true, false},    {"over.ogg", 0.02, 0.2, true, false},
    {"spin.ogg", 1.0, 1.6, false, false},     {"Clear.ogg", 0.1, 0.6, true, false},
    {"Swirl.ogg", 0.4, 1.5, false, false},    {"Pop.wav", 0.03, 0.3, true, false},
    {"Set.wav", 0.03, 0.2, true, false},      {"Move.wav", 0.15, 0.5, true, false},
    {"Levelup.ogg", 0.8, 3.0, false, false},  {"tik.ogg", 0.02, 0.3, true, false},
    {"Main.ogg", 30.0, 60.0, false, true},    {"Select.ogg", 20.0, 90.0, false, true},
    {"theme.ogg", 45.0, 120.0, false, true},
};

// The largest absolute sample over every channel.
float Peak(const DecodedSound& sound) {
  float peak = 0.0f;
  for (const auto& channel : sound.channelSamples) {
    for (float s : channel) peak = std::max(peak, std::fabs(s));
  }
  return peak;
}

// Pooled over every sample of every channel, divided by frames times channel count, which assumes
// the channels are of equal length.
float Rms(const DecodedSound& sound) {
  double sum = 0.0;
  for (const auto& channel : sound.channelSamples) {
    for (float s : channel) sum += double(s) * s;
  }
  return static_cast<float>(std::sqrt(sum / double(sound.Frames() * sound.channelSamples.size())));
}

// Requires first + count <= samples.size().
float RmsOf(const std::vector<float>& samples, std::size_t first, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = first; i < first + count; ++i) sum += double(samples[i]) * samples[i];
  return static_cast<float>(std::sqrt(sum / double(count)));
}

struct DecodedFile {
  DecodedSound sound;
  float peak;
  float rms;
};

// Every file of the built installation, decoded once for all cases.
class SoundFiles : public testing::Test {
 protected:
  // Each catalogue entry is decoded once and stored by name, together with its peak and RMS. Files
  // that are missing or fail to decode are simply left out, and Decoded then returns null for
  // them. The map is created here and deleted in TearDownTestSuite.
  static void SetUpTestSuite() {
    decoded_ = new std::map<std::string, DecodedFile>;
    for (const SoundFile& file : SoundCatalogue()) {
      if (auto sound = DecodeSoundFile((InstalledSounds() / file.name).string())) {
        (*decoded_)[file.name] = {*sound, Peak(*sound), Rms(*sound)};
      }
    }
  }
  static void TearDownTestSuite() {
    delete decoded_;
    decoded_ = nullptr;
  }

  static std::filesystem::path InstalledSounds() { return std::filesystem::path(ROTARIX_INSTALL_TREE) / "snd"; }

  // Returns null for a file that was not decoded.
  static const DecodedFile* Decoded(const std::string& name) {
    const auto found = decoded_->find(name);
    return found == decoded_->end() ? nullptr : &found->second;
  }

  static std::map<std::string, DecodedFile>* decoded_;
};

std::map<std::string, DecodedFile>* SoundFiles::decoded_ = nullptr;

TEST_F(SoundFiles, TheCatalogueHoldsExactlyTheFilesTheProgramsLoad) {
  std::vector<std::string> names;
  for (const SoundFile& file : SoundCatalogue()) {
    names.push_back(file.name);
    // Every ".ogg" name must be Vorbis and every other name WAV.
    const bool ogg = file.name.ends_with(".ogg");
    EXPECT_EQ(file.format, ogg ? SoundFormat::OggVorbis : SoundFormat::Wav) << file.name;
    // Exactly one of the two makers must be set: the two null checks have to differ.
    EXPECT_NE(file.makeEffect == nullptr, file.makeSong == nullptr) << file.name;
  }
  std::vector<std::string> expected;
  for (const ExpectedFile& file : expectedFiles) expected.push_back(file.name);
  // The lists are sorted so that order does not matter, but a duplicate or missing name still
  // fails.
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST_F(SoundFiles, EveryFileDecodesAtCdRateWithASensibleLengthAndNoClipping) {
  for (const ExpectedFile& expected : expectedFiles) {
    SCOPED_TRACE(expected.name);
    const DecodedFile* file = Decoded(expected.name);
    // An ASSERT inside the loop ends the whole test at the first missing file.
    ASSERT_NE(file, nullptr) << "missing or not decodable in " << InstalledSounds();
    EXPECT_EQ(file->sound.sampleRate, 44100);
    EXPECT_GE(file->sound.channels, 1);
    EXPECT_LE(file->sound.channels, 2);
    // Only WAV files report a bit depth; Vorbis leaves it at 0.
    if (!std::string(expected.name).ends_with(".ogg")) {
      EXPECT_EQ(file->sound.bitsPerSample, 16);
    }
    EXPECT_GE(file->sound.Seconds(), expected.minSeconds);
    EXPECT_LE(file->sound.Seconds(), expected.maxSeconds);
    // The peak must lie between 0.2 and 0.8, audible but with headroom.
    EXPECT_GT(file->peak, 0.2f) << "too quiet";
    EXPECT_LT(file->peak, 0.8f) << "no headroom";
  }
}

TEST_F(SoundFiles, OftenRestartedEffectsAreHeardWithinTenMilliseconds) {
  for (const ExpectedFile& expected : expectedFiles) {
    if (!expected.restartsOften) continue;
    SCOPED_TRACE(expected.name);
    const DecodedFile* file = Decoded(expected.name);
    ASSERT_NE(file, nullptr);
    // Only the first channel is checked.
    const auto& first = file->sound.channelSamples[0];
    // sampleRate / 100 is 10 ms, or 441 samples at 44100.
    const std::size_t tenMs = std::size_t(file->sound.sampleRate / 100);
    float early = 0.0f;
    for (std::size_t i = 0; i < tenMs && i < first.size(); ++i) early = std::max(early, std::fabs(first[i]));
    // Not a faint fade-in: a good part of the sound's full level at once.
    EXPECT_GE(early, 0.3f * file->peak);
  }
}

TEST_F(SoundFiles, EffectsEndInSilenceSoARestartDoesNotClickAtTheEnd) {
  for (const ExpectedFile& expected : expectedFiles) {
    if (expected.music) continue;
    SCOPED_TRACE(expected.name);
    const DecodedFile* file = Decoded(expected.name);
    ASSERT_NE(file, nullptr);
    // The last sample of the first channel must be under 2 % of the peak.
    EXPECT_LT(std::fabs(file->sound.channelSamples[0].back()), 0.02f * file->peak);
  }
}

TEST_F(SoundFiles, MusicLoopsWithoutAClick) {
  for (const ExpectedFile& expected : expectedFiles) {
    if (!expected.music) continue;
    SCOPED_TRACE(expected.name);
    const DecodedFile* file = Decoded(expected.name);
    ASSERT_NE(file, nullptr);
    for (const auto& channel : file->sound.channelSamples) {
      // The jump from the last sample back to the first must be no bigger
      // than the steps the music itself makes around there.
      constexpr std::size_t span = 2000;
      float largestStep = 0.0f;
      for (std::size_t i = 0; i + 1 < span; ++i) largestStep = std::max(largestStep, std::fabs(channel[i + 1] - channel[i]));
      for (std::size_t i = channel.size() - span; i + 1 < channel.size(); ++i) {
        largestStep = std::max(largestStep, std::fabs(channel[i + 1] - channel[i]));
      }
      EXPECT_LE(std::fabs(channel.back() - channel.front()), largestStep);
      // And the music carries on through the loop point: no fade-out
      // towards it and no fade-in from it.
      const std::size_t tenth = std::size_t(file->sound.sampleRate / 10);
      EXPECT_GT(RmsOf(channel, 0, tenth), 0.25f * file->rms);
      EXPECT_GT(RmsOf(channel, channel.size() - tenth, tenth), 0.25f * file->rms);
    }
  }
}

TEST_F(SoundFiles, EffectsStandOutOverTheMusicAndTogetherStayBelowFullScale) {
  // As heard: effects at the mixer's top level, music at 80 %.
  constexpr float musicLevel = 0.8f;
  float loudestMusicRms = 0.0f, loudestMusicPeak = 0.0f, loudestEffectPeak = 0.0f;
  for (const ExpectedFile& expected : expectedFiles) {
    const DecodedFile* file = Decoded(expected.name);
    // The first pass collects the loudest music (scaled by musicLevel) and the loudest effect.
    ASSERT_NE(file, nullptr) << expected.name;
    if (expected.music) {
      loudestMusicRms = std::max(loudestMusicRms, file->rms * musicLevel);
      loudestMusicPeak = std::max(loudestMusicPeak, file->peak * musicLevel);
    } else {
      loudestEffectPeak = std::max(loudestEffectPeak, file->peak);
    }
  }
  for (const ExpectedFile& expected : expectedFiles) {
    if (!expected.music) {
      // Each effect's peak must be at least three times the loudest music RMS.
      EXPECT_GE(Decoded(expected.name)->peak, 3.0f * loudestMusicRms) << expected.name;
    }
  }
  // Even the loudest effect on top of the loudest music peak must stay under full scale.
  EXPECT_LT(loudestEffectPeak + loudestMusicPeak, 1.0f);
}

TEST(SoundFileWriters, FailCleanlyWhereNothingCanBeWritten) {
  // This is a path under a top-level directory that is not expected to exist, so every write
  // fails.
  const std::string nowhere = "/nonexistent-rotarix-dir/sub";
  for (const SoundFile& file : SoundCatalogue()) {
    if (file.makeSong) continue;  // the effects take the same path and are quick
    std::string error;
    EXPECT_FALSE(WriteSoundFile(file, nowhere, error)) << file.name;
    // The error text must name the file that failed.
    EXPECT_NE(error.find(file.name), std::string::npos) << error;
  }
}

TEST(SoundFileWriters, WavHoldsTheSamplesAsClippedSixteenBitPcm) {
  // The process id in the name keeps parallel runs from sharing a file.
  const std::string path = (std::filesystem::temp_directory_path() / ("rotarix_wav_" + std::to_string(getpid()) + ".wav")).string();
  // 1.7 and -3.0 are outside [-1, 1] and must be clipped.
  const Samples samples{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f};
  ASSERT_TRUE(WriteWav(path, samples));
  const auto sound = DecodeWav(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(sound.has_value());
  EXPECT_EQ(sound->channels, 1);
  EXPECT_EQ(sound->sampleRate, 44100);
  EXPECT_EQ(sound->bitsPerSample, 16);
  // Clipping is symmetric at ±32767, and 0.5 becomes 16384. The tolerance of 1/32768 allows one
  // step of rounding.
  const std::vector<float> expected{0.0f, 16384 / 32768.0f, -16384 / 32768.0f, 32767 / 32768.0f, -32767 / 32768.0f,
                                    32767 / 32768.0f, -32767 / 32768.0f};
  ASSERT_EQ(sound->channelSamples[0].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(sound->channelSamples[0][i], expected[i], 1.0f / 32768) << i;
}

TEST(SoundFileWriters, VorbisKeepsLengthAndShapeOfMonoAndStereo) {
  const std::string path = (std::filesystem::temp_directory_path() / ("rotarix_ogg_" + std::to_string(getpid()) + ".ogg")).string();
  // A half-second 440 Hz tone at amplitude 0.5, with the right channel an inverted copy of the
  // left.
  Samples tone(FramesFor(0.5));
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * 3.14159265 * 440.0 * double(i) / 44100));
  StereoSamples stereo{tone, Samples(tone.size(), 0.0f)};
  for (std::size_t i = 0; i < tone.size(); ++i) stereo.right[i] = -tone[i];

  ASSERT_TRUE(WriteOggVorbis(path, tone, VorbisQuality));
  auto mono = DecodeOggVorbis(path);
  ASSERT_TRUE(WriteOggVorbis(path, stereo, VorbisQuality));
  auto both = DecodeOggVorbis(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(mono.has_value());
  ASSERT_TRUE(both.has_value());
  EXPECT_EQ(mono->channels, 1);
  EXPECT_EQ(both->channels, 2);
  // The frame counts must match exactly, so nothing may be padded or trimmed.
  ASSERT_EQ(mono->Frames(), tone.size());
  ASSERT_EQ(both->Frames(), tone.size());
  double error = 0.0;
  for (std::size_t i = 0; i < tone.size(); ++i) {
    error += std::pow(mono->channelSamples[0][i] - tone[i], 2) + std::pow(both->channelSamples[0][i] - tone[i], 2) +
             std::pow(both->channelSamples[1][i] + tone[i], 2);
  }
  // The RMS error over all three decoded channels must stay below 0.02.
  EXPECT_LT(std::sqrt(error / (3.0 * tone.size())), 0.02);
  // Channels of unequal length must be refused.
  EXPECT_FALSE(WriteOggVorbis(path, StereoSamples{tone, Samples(3)}, VorbisQuality)) << "channels of unequal length";
}

}  // namespace
}  // namespace sounds
