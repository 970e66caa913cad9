// Music decoded as it plays, from the game's own Ogg Vorbis music (made by
// the build): the whole piece once, or round and round without a seam.
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
