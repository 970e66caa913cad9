// "prefs" as both programs read it: any bytes, any length.
#include <cstddef>
#include <cstdint>

#include "common/prefs.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::int32_t LittleEndianField(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                   static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Prefs prefs = ReadPrefsFile(WriteScratchFile(data, size));
  // A field counts only when all four of its bytes are there; the rest of a
  // longer file is ignored.
  Require(prefs.windowed == (size >= 4 ? LittleEndianField(data) : 0), "windowed is the first four bytes");
  Require(prefs.online == (size >= 8 ? LittleEndianField(data + 4) : 0), "online is the next four bytes");
  return 0;
}
