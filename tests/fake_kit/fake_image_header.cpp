#include "tests/fake_kit/fake_image_header.h"

#include <cstdint>

namespace FakeKit::detail {
namespace {

int Byte(const std::string& bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

int LittleEndian16(const std::string& bytes, size_t at) {
  return Byte(bytes, at) | Byte(bytes, at + 1) << 8;
}

int BigEndian16(const std::string& bytes, size_t at) {
  return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}

}  // namespace

std::optional<PictureSize> ReadTgaSize(const std::string& bytes) {
  constexpr size_t headerSize = 18;
  if (bytes.size() < headerSize) return std::nullopt;
  const int colorMapType = Byte(bytes, 1);
  const int imageType = Byte(bytes, 2);
  const int bitsPerPixel = Byte(bytes, 16);
  const bool trueColor = imageType == 2 || imageType == 10;
  if (colorMapType != 0 || !trueColor || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
    return std::nullopt;
  }
  PictureSize size{LittleEndian16(bytes, 12), LittleEndian16(bytes, 14)};
  if (size.width == 0 || size.height == 0) return std::nullopt;
  return size;
}

std::optional<PictureSize> ReadJpegSize(const std::string& bytes) {
  if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8) return std::nullopt;
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (Byte(bytes, at) != 0xFF) return std::nullopt;
    const int marker = Byte(bytes, at + 1);
    if (marker == 0xFF) {  // fill byte
      at++;
      continue;
    }
    const int length = BigEndian16(bytes, at + 2);
    const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                             marker != 0xC8 && marker != 0xCC;
    if (frameHeader) {
      if (at + 9 > bytes.size()) return std::nullopt;
      PictureSize size{BigEndian16(bytes, at + 7), BigEndian16(bytes, at + 5)};
      if (size.width == 0 || size.height == 0) return std::nullopt;
      return size;
    }
    if (marker == 0xD9 || marker == 0xDA || length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace FakeKit::detail
