// Picture sizes from file headers, so the fake kit knows a picture's size
// and can refuse what the real decoder would refuse, without decoding it.
#pragma once

#include <optional>
#include <string>

namespace FakeKit::detail {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// TGA: 24 or 32-bit true colour, plain or run-length encoded. JPEG: the
// size of its first frame header. Empty when the bytes are not such a picture.
std::optional<PictureSize> ReadTgaSize(const std::string& bytes);
std::optional<PictureSize> ReadJpegSize(const std::string& bytes);

}  // namespace FakeKit::detail
