// A JPEG picture file: the kit's own checks of its markers and tables, then
// the decoder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/picture_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckDecodedPicture(DecodeJpeg(std::vector<std::uint8_t>(data, data + size)));
  return 0;
}
