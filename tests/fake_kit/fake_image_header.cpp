/*
 * Recognises header-only TGA and JPEG files, which state a picture size but carry no pixel data,
 * and returns that size. It returns nothing when the bytes hold a real picture, are malformed or
 * give a zero size. A TGA is judged from its fixed 18-byte header alone. A JPEG is judged by
 * walking its marker segments up to the end-of-image marker, and the walk gives up at the first
 * scan. Both share the byte readers and the NonEmpty check.
 */
#include "tests/fake_kit/fake_image_header.h"

#include <cstdint>

namespace FakeKit::detail {
namespace {

// The cast through uint8_t makes bytes above 127 read as 128-255, not as negative numbers.
int Byte(const std::string& bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

int LittleEndian16(const std::string& bytes, size_t at) {
  return Byte(bytes, at) | Byte(bytes, at + 1) << 8;
}

int BigEndian16(const std::string& bytes, size_t at) {
  return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}

std::optional<PictureSize> NonEmpty(PictureSize size) {
  // A width or height of zero or less counts as no size.
  if (size.width <= 0 || size.height <= 0) return std::nullopt;
  return size;
}

}  // namespace

std::optional<PictureSize> HeaderOnlyTgaSize(const std::string& bytes) {
  constexpr size_t headerSize = 18;
  if (bytes.size() < headerSize) return std::nullopt;
  const int idLength = Byte(bytes, 0);
  const int colorMapType = Byte(bytes, 1);
  const int imageType = Byte(bytes, 2);
  const int bitsPerPixel = Byte(bytes, 16);
  const bool trueColor = imageType == 2 || imageType == 10;
  if (colorMapType != 0 || !trueColor || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
    return std::nullopt;
  }
  // Any byte past the header and its ID field counts as pixel data; with idLength 0 the file must
  // be exactly 18 bytes.
  if (bytes.size() > headerSize + idLength) return std::nullopt;  // has pixel data
  return NonEmpty({LittleEndian16(bytes, 12), LittleEndian16(bytes, 14)});
}

std::optional<PictureSize> HeaderOnlyJpegSize(const std::string& bytes) {
  if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8) return std::nullopt;
  std::optional<PictureSize> size;
  size_t at = 2;
  // Each segment is FF, a marker byte, then a big-endian length that counts its own two bytes but
  // not the marker.
  while (at + 4 <= bytes.size()) {
    if (Byte(bytes, at) != 0xFF) return std::nullopt;
    const int marker = Byte(bytes, at + 1);
    if (marker == 0xFF) {  // fill byte
      at++;
      continue;
    }
    if (marker == 0xD9) break;             // end of image
    if (marker == 0xDA) return std::nullopt;  // a scan: a real picture
    const int length = BigEndian16(bytes, at + 2);
    if (length < 2) return std::nullopt;
    // C0 to CF are frame headers, except C4, C8 and CC, which are other segment kinds.
    const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                             marker != 0xC8 && marker != 0xCC;
    if (frameHeader && !size) {
      if (at + 9 > bytes.size()) return std::nullopt;
      // After FF, marker, length and the one-byte precision, height sits at at+5 and width at
      // at+7, so at+9 bytes must exist.
      size = NonEmpty({BigEndian16(bytes, at + 7), BigEndian16(bytes, at + 5)});
      if (!size) return std::nullopt;
    }
    // Skips the two marker bytes plus the segment's length.
    at += 2 + length;
  }
  // Reaching the end of the bytes or the end-of-image marker without a frame header gives nothing.
  return size;
}

}  // namespace FakeKit::detail
