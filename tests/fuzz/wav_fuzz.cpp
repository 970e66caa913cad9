// A WAV sound file, decoded whole into the device's format.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/sound_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PcmBuffer pcm;
  const bool decoded = DecodeWavSound(std::vector<std::uint8_t>(data, data + size), DeviceFormat{44100}, pcm);
  CheckDecodedSound(decoded, pcm);
  return 0;
}
