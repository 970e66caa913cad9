// Music decoded as it plays, from the game's own Ogg Vorbis music (made by
// the build): the whole piece once, or round and round without a seam.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/sound_decode.h"

namespace {

class Music : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path path = std::filesystem::path(ROTARIX_INSTALL_TREE) / "snd" / "Main.ogg";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "the build has not made " << path;
    ASSERT_TRUE(ReadFileBytes(path.string(), bytes));
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  }
  void TearDown() override { SDL_Quit(); }

  // Pulls frames in device-sized pieces until the decoder stops or `most`.
  static std::vector<float> PullAll(MusicDecoder& music, std::size_t most) {
    std::vector<float> frames;
    std::vector<float> piece(1024 * 2);
    while (frames.size() < most * 2) {
      const int got = music.Read(piece.data(), 1024);
      frames.insert(frames.end(), piece.begin(), piece.begin() + got * 2);
      if (got < 1024) break;
    }
    return frames;
  }

  std::vector<std::uint8_t> bytes;
};

TEST_F(Music, PlaysThePieceOnceOrLoopsWithoutASeam) {
  ASSERT_TRUE(IsOggVorbis(bytes));
  PcmBuffer whole;
  ASSERT_TRUE(DecodeOggSound(bytes, DeviceFormat{44100}, whole));
  const std::size_t pieceFrames = whole.size() / 2;
  ASSERT_GT(pieceFrames, 44100u);

  MusicDecoder music(bytes, DeviceFormat{44100});
  ASSERT_TRUE(music.Ready());
  music.Restart(false);
  const std::vector<float> once = PullAll(music, pieceFrames * 3);
  EXPECT_TRUE(music.Finished());
  EXPECT_EQ(once.size(), whole.size());
  EXPECT_EQ(std::vector<float>(once.begin(), once.begin() + 2000), std::vector<float>(whole.begin(), whole.begin() + 2000));

  music.Restart(true);
  const std::vector<float> looped = PullAll(music, pieceFrames * 2 + 5000);
  EXPECT_FALSE(music.Finished());
  ASSERT_GE(looped.size(), (pieceFrames * 2 + 5000) * 2);
  // The second time round starts right after the last frame of the first.
  for (std::size_t i = 0; i < 2000; ++i) ASSERT_EQ(looped[whole.size() + i], whole[i]) << "sample " << i;
  for (std::size_t i = 0; i < 2000; ++i) ASSERT_EQ(looped[whole.size() - 2000 + i], whole[whole.size() - 2000 + i]);
}

TEST_F(Music, DamagedBytesAreNotReady) {
  std::vector<std::uint8_t> damaged(bytes.begin(), bytes.begin() + 40);
  MusicDecoder music(damaged, DeviceFormat{44100});
  EXPECT_FALSE(music.Ready());
  std::vector<float> piece(64);
  EXPECT_EQ(music.Read(piece.data(), 32), 0);
}

// Ends the test program when a step does not come back in time: a decoder
// that spins would otherwise hang the whole test run.
class Watchdog {
 public:
  explicit Watchdog(const char* what) {
    thread_ = std::thread([this, what] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!woken_.wait_for(lock, std::chrono::seconds(60), [this] { return done_; })) {
        std::fprintf(stderr, "%s: still busy after 60 s\n", what);
        std::abort();
      }
    });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    woken_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  std::thread thread_;
};

// Music files of the streaming fuzz target's corpus: tenth-of-a-second
// parts at 44.1 kHz, the stereo part a 440 Hz tone with its right channel
// the left one upside down, the mono part a 660 Hz tone.
std::vector<std::uint8_t> StreamingCorpusFile(const char* name) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(ReadFileBytes(std::string(ROTARIX_SOURCE_DIR) + "/tests/fuzz/corpus/ogg_stream/" + name, bytes)) << name;
  return bytes;
}

struct PartsHeard {
  int frames = 0;
  int stereoFrames = 0;  // right = -left, and loud
  int monoFrames = 0;    // right = left, and loud
};

PartsHeard Listen(const std::vector<float>& frames) {
  PartsHeard heard;
  for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
    ++heard.frames;
    const float left = frames[i];
    const float right = frames[i + 1];
    if (std::abs(left) < 0.05f) continue;
    if (std::abs(left + right) < 0.02f) ++heard.stereoFrames;
    if (std::abs(left - right) < 0.02f) ++heard.monoFrames;
  }
  return heard;
}

TEST(ChainedMusic, PlaysEveryPartWhateverItsChannelsRoundAndRound) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  struct Case {
    const char* file;
    bool stereoHeard;
    bool monoHeard;
  };
  // An empty mono part first once froze the game: the decoder found frames
  // in the stereo part, dropped them for their channel count and, looping,
  // went round for ever while the audio thread held the device's lock.
  const Case cases[] = {{"chained_empty_mono_then_stereo.ogg", true, false},
                        {"chained_stereo_then_mono.ogg", true, true}};
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes = StreamingCorpusFile(c.file);
    MusicDecoder music(bytes, DeviceFormat{44100});
    ASSERT_TRUE(music.Ready()) << c.file;
    music.Restart(true);
    std::vector<float> heard;
    std::vector<float> piece(1024 * 2);
    {
      Watchdog watchdog(c.file);
      // Three times round the 0.2 s or 0.15 s of the file.
      for (int read = 0; read < 40; ++read) {
        const int got = music.Read(piece.data(), 1024);
        ASSERT_EQ(got, 1024) << c.file << ", read " << read;
        heard.insert(heard.end(), piece.begin(), piece.end());
      }
    }
    EXPECT_FALSE(music.Finished()) << c.file;
    const PartsHeard parts = Listen(heard);
    EXPECT_EQ(parts.stereoFrames > 3 * 2000, c.stereoHeard) << c.file << ": " << parts.stereoFrames;
    EXPECT_EQ(parts.monoFrames > 3 * 1000, c.monoHeard) << c.file << ": " << parts.monoFrames;
  }
  SDL_Quit();
}

TEST(ChainedMusic, AFileWithNothingToPlayEndsEvenWhenLooping) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  const std::vector<std::uint8_t> bytes = StreamingCorpusFile("empty_mono.ogg");
  MusicDecoder music(bytes, DeviceFormat{44100});
  ASSERT_TRUE(music.Ready());
  music.Restart(true);
  std::vector<float> piece(1024 * 2);
  {
    Watchdog watchdog("empty_mono.ogg");
    EXPECT_EQ(music.Read(piece.data(), 1024), 0);
  }
  EXPECT_TRUE(music.Finished());
  SDL_Quit();
}

}  // namespace
