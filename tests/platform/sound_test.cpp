// Sounds without a sound card: WAV decoding into the mixer's format, the
// Ogg check, and the mix itself (restart, gain, looping), pulled by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "picture_files_support.h"
#include "platform/audio_mixer.h"
#include "platform/kit.h"
#include "platform/sound_decode.h"

namespace {

void AppendLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A RIFF WAVE of PCM samples, each frame holding `sample` in every channel.
std::vector<std::uint8_t> MakeWav(int bits, int channels, int rate, int frames, int sample) {
  const int frameBytes = bits / 8 * channels;
  std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
  AppendLittle(out, static_cast<std::uint32_t>(36 + frames * frameBytes), 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  AppendLittle(out, 16, 4);
  AppendLittle(out, 1, 2);
  AppendLittle(out, static_cast<std::uint32_t>(channels), 2);
  AppendLittle(out, static_cast<std::uint32_t>(rate), 4);
  AppendLittle(out, static_cast<std::uint32_t>(rate * frameBytes), 4);
  AppendLittle(out, static_cast<std::uint32_t>(frameBytes), 2);
  AppendLittle(out, static_cast<std::uint32_t>(bits), 2);
  for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  AppendLittle(out, static_cast<std::uint32_t>(frames * frameBytes), 4);
  for (int i = 0; i < frames * channels; ++i) AppendLittle(out, static_cast<std::uint32_t>(sample), bits / 8);
  return out;
}

class SoundFiles : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0); }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(SoundFiles, WavBecomesStereoFloatsAtTheDeviceRate) {
  struct Case {
    int bits, channels, rate, frames, sample;
    float level;
  };
  // Half of full scale in each format: 8-bit samples are offset by 128.
  const Case cases[] = {{16, 1, 44100, 4410, 16384, 0.5f},
                        {16, 2, 44100, 4410, 16384, 0.5f},
                        {8, 1, 22050, 2205, 192, 0.5f},
                        {16, 1, 11025, 1103, 0xc000, -0.5f}};
  for (const Case& c : cases) {
    PcmBuffer pcm;
    ASSERT_TRUE(DecodeWavSound(MakeWav(c.bits, c.channels, c.rate, c.frames, c.sample), DeviceFormat{44100}, pcm))
        << c.bits << " bit " << c.rate;
    // About a tenth of a second at 44100 frames of two channels.
    EXPECT_NEAR(static_cast<double>(pcm.size()), 8820.0, 8820.0 * 0.02) << c.bits << " bit " << c.rate;
    // Past the resampler's settling, the level is the file's level.
    const std::size_t middle = pcm.size() / 2 & ~std::size_t{1};
    EXPECT_NEAR(pcm[middle], c.level, 0.02) << c.bits << " bit " << c.rate;
    EXPECT_NEAR(pcm[middle + 1], c.level, 0.02) << c.bits << " bit " << c.rate;
  }
}

TEST_F(SoundFiles, DamagedOrForeignBytesAreRefused) {
  const auto wav = MakeWav(16, 1, 44100, 100, 1000);
  const std::vector<std::uint8_t> text = {'O', 'g', 'g', 'S', 0, 1, 2, 3};
  PcmBuffer pcm;
  EXPECT_FALSE(IsOggVorbis(wav));
  EXPECT_FALSE(IsOggVorbis(text));
  EXPECT_FALSE(IsOggVorbis({}));
  EXPECT_FALSE(DecodeOggSound(wav, DeviceFormat{}, pcm));
  EXPECT_FALSE(DecodeOggSound(text, DeviceFormat{}, pcm));
  EXPECT_FALSE(DecodeWavSound(text, DeviceFormat{}, pcm));
  EXPECT_FALSE(DecodeWavSound(std::vector<std::uint8_t>(wav.begin(), wav.begin() + 20), DeviceFormat{}, pcm));
}

TEST_F(SoundFiles, AMissingSoundLoadsAsSilence) {
  TempDirectory directory;
  KSample sample;
  EXPECT_FALSE(sample.Load((directory.Path() / "absent.wav").string().c_str(), 80, false));
  EXPECT_FALSE(sample.LoadStream((directory.Path() / "absent.ogg").string().c_str()));
  // Playing what did not load does nothing, and nothing breaks.
  sample.Play();
  sample.PlayStream(true);
  const std::string wav = directory.Write("beep.wav", MakeWav(16, 1, 22050, 500, 8000));
  EXPECT_TRUE(sample.Load(wav.c_str(), 80, false));
  sample.Play();
}

class Mixing : public testing::Test {
 protected:
  std::unique_ptr<AudioMixer> mixer{AudioMixer::Unattached(DeviceFormat{44100})};

  // Stereo frames whose value tells their position: frame i holds i + 1.
  static PcmBuffer Ramp(int frames) {
    PcmBuffer pcm;
    for (int i = 0; i < frames; ++i) pcm.insert(pcm.end(), 2, static_cast<float>(i + 1) / 1000);
    return pcm;
  }

  std::vector<float> Pull(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 9.0f);
    mixer->Mix(out.data(), frames);
    return out;
  }
};

TEST_F(Mixing, PlaysAtItsGainAndRestartsWhenPlayedAgain) {
  const PcmBuffer ramp = Ramp(10);
  const int owner = 0;
  mixer->StartEffect(&owner, &ramp, 0.5f, false);
  const auto first = Pull(3);
  EXPECT_FLOAT_EQ(first[0], 0.0005f);
  EXPECT_FLOAT_EQ(first[5], 0.0015f);
  // Played again while sounding: from the start, not a second voice.
  mixer->StartEffect(&owner, &ramp, 1.0f, false);
  const auto restarted = Pull(12);
  EXPECT_FLOAT_EQ(restarted[0], 0.001f);
  EXPECT_FLOAT_EQ(restarted[19], 0.010f);
  // After its end: silence.
  EXPECT_FLOAT_EQ(restarted[20], 0.0f);
  EXPECT_FLOAT_EQ(restarted[23], 0.0f);
}

TEST_F(Mixing, LoopsAndStopsAndAddsVoices) {
  const PcmBuffer ramp = Ramp(4);
  const PcmBuffer constant(20, 0.25f);
  const int looping = 0;
  const int other = 0;
  mixer->StartEffect(&looping, &ramp, 1.0f, true);
  mixer->StartEffect(&other, &constant, 1.0f, false);
  const auto mixed = Pull(6);
  EXPECT_FLOAT_EQ(mixed[0], 0.251f);
  EXPECT_FLOAT_EQ(mixed[6], 0.254f);
  EXPECT_FLOAT_EQ(mixed[8], 0.251f);  // frame 4: the loop's start again
  mixer->Stop(&looping);
  const auto afterStop = Pull(2);
  EXPECT_FLOAT_EQ(afterStop[0], 0.25f);
  // The output never leaves the device's range.
  const PcmBuffer loud(20, 0.9f);
  mixer->StartEffect(&looping, &loud, 1.0f, false);
  EXPECT_FLOAT_EQ(Pull(1)[0], 1.0f);
}

// While it lives, SDL's allocations go through it: the largest single
// request is kept.
class SdlAllocations {
 public:
  SdlAllocations() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    largest_ = 0;
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
  }
  ~SdlAllocations() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  SdlAllocations(const SdlAllocations&) = delete;
  SdlAllocations& operator=(const SdlAllocations&) = delete;

  std::size_t Largest() const { return largest_; }

 private:
  static void Note(std::size_t bytes) { largest_ = std::max(largest_, bytes); }
  static void* Malloc(std::size_t size) {
    Note(size);
    return malloc_(size);
  }
  static void* Calloc(std::size_t count, std::size_t size) {
    Note(count * size);
    return calloc_(count, size);
  }
  static void* Realloc(void* memory, std::size_t size) {
    Note(size);
    return realloc_(memory, size);
  }

  static inline SDL_malloc_func malloc_ = nullptr;
  static inline SDL_calloc_func calloc_ = nullptr;
  static inline SDL_realloc_func realloc_ = nullptr;
  static inline SDL_free_func free_ = nullptr;
  static inline std::size_t largest_ = 0;
};

void PutLittle32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST_F(SoundFiles, AChunkClaimingMoreThanTheFileHoldsReservesNoMore) {
  // SDL sets aside what a chunk claims before reading it: a 44-byte file
  // once had it reserve 4 GB.
  auto dataClaims4GB = MakeWav(16, 1, 44100, 441, 16384);
  PutLittle32(dataClaims4GB, 40, 0xffffffff);
  auto fmtClaims4GB = MakeWav(16, 1, 44100, 441, 16384);
  PutLittle32(fmtClaims4GB, 16, 0xfffffff0);
  auto headerOnly = MakeWav(16, 1, 44100, 0, 0);
  PutLittle32(headerOnly, 40, 0xffffffff);
  // SDL also reads a file that starts with "WAVE", without "RIFF" and its
  // length before it.
  auto noRiffHeader = std::vector<std::uint8_t>(dataClaims4GB.begin() + 8, dataClaims4GB.end());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool decodes;
    std::size_t samples;  // at 44.1 kHz, stereo
  };
  const Case cases[] = {{"data chunk, 441 frames there", dataClaims4GB, true, 882},
                        {"format chunk", fmtClaims4GB, false, 0},
                        {"the 44-byte file", headerOnly, true, 0},
                        {"no RIFF header", noRiffHeader, true, 882}};
  for (const Case& c : cases) {
    PcmBuffer pcm;
    SdlAllocations allocations;
    EXPECT_EQ(DecodeWavSound(c.bytes, DeviceFormat{44100}, pcm), c.decodes) << c.what;
    EXPECT_EQ(pcm.size(), c.samples) << c.what;
    EXPECT_LT(allocations.Largest(), std::size_t{1} << 20) << c.what;
  }
}

TEST_F(SoundFiles, AWholeSoundLastsAtMostThreeMinutes) {
  // Counted at the device's rate too: a sound of few frames at a low rate
  // stretches to many.
  struct Case {
    int rate, frames;
    bool decodes;
  };
  const Case cases[] = {{1000, 179000, true}, {1000, 181000, false}, {1, 1000, false}};
  for (const Case& c : cases) {
    PcmBuffer pcm;
    EXPECT_EQ(DecodeWavSound(MakeWav(16, 1, c.rate, c.frames, 8000), DeviceFormat{44100}, pcm), c.decodes)
        << c.frames << " frames at " << c.rate << " Hz";
    if (c.decodes) {
      EXPECT_NEAR(static_cast<double>(pcm.size()), 179 * 44100 * 2, 1000.0);
    }
  }
}

}  // namespace
