// An Ogg Vorbis sound file decoded whole, as effects are.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/sound_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  PcmBuffer pcm;
  const bool decoded = DecodeOggSound(bytes, DeviceFormat{44100}, pcm);
  CheckDecodedSound(decoded, pcm);
  Require(!decoded || IsOggVorbis(bytes), "what decodes as Ogg Vorbis is Ogg Vorbis");
  return 0;
}
