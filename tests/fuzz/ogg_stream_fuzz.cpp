// An Ogg Vorbis music file streamed as the audio thread pulls it: looping
// (the way the game plays music), then once through.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound_decode.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kPieceFrames = 1024;

// Pulls up to `pulls` device buffers; each Read is bounded in its work, so a
// file that makes the decoder spin shows up as a time-out.
void Pull(MusicDecoder& music, int pulls) {
  std::vector<float> piece(kPieceFrames * kDeviceChannels);
  for (int i = 0; i < pulls && !music.Finished(); ++i) {
    const int got = music.Read(piece.data(), kPieceFrames);
    Require(got >= 0 && got <= kPieceFrames, "a read gives at most the frames asked for");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  MusicDecoder music(bytes, DeviceFormat{44100});
  if (!music.Ready()) return 0;
  // A third of a second looping, then a second and a half once through:
  // round the small seeds several times, and quick enough to fuzz fast.
  music.Restart(true);
  Pull(music, 16);
  music.Restart(false);
  Pull(music, 64);
  return 0;
}
