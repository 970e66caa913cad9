// A TGA picture file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/picture_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every input is copied into a byte vector, and whatever DecodeTga returns, refused or not, gets
  // checked.
  CheckDecodedPicture(DecodeTga(std::vector<std::uint8_t>(data, data + size)));
  return 0;
}
