#include "platform/image_decode.h"

#include <cstdio>
#include <cstring>
#include <memory>

// The decoder's functions stay private to this file so that other users of
// stb_image in the same program cannot clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace {

// Pictures larger than this in either direction are refused: no picture of
// the game comes near it, and it keeps a damaged header from asking for
// gigabytes.
constexpr int kLargestSide = 16384;

DecodedPicture Failure(const char* message) {
  DecodedPicture picture;
  picture.error = message;
  return picture;
}

struct TgaHeader {
  int idLength = 0;
  int colorMapType = 0;
  int imageType = 0;
  int colorMapLength = 0;
  int colorMapEntryBits = 0;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int descriptor = 0;
};

constexpr std::size_t kTgaHeaderSize = 18;
constexpr int kTgaUncompressedTrueColour = 2;
constexpr int kTgaRunLengthTrueColour = 10;
constexpr int kTgaTopDownBit = 0x20;
constexpr int kTgaRightToLeftBit = 0x10;

int ReadLittle16(const std::uint8_t* bytes) { return bytes[0] | (bytes[1] << 8); }

TgaHeader ReadTgaHeader(const std::uint8_t* bytes) {
  TgaHeader header;
  header.idLength = bytes[0];
  header.colorMapType = bytes[1];
  header.imageType = bytes[2];
  header.colorMapLength = ReadLittle16(bytes + 5);
  header.colorMapEntryBits = bytes[7];
  header.width = ReadLittle16(bytes + 12);
  header.height = ReadLittle16(bytes + 14);
  header.bitsPerPixel = bytes[16];
  header.descriptor = bytes[17];
  return header;
}

// Copies one stored BGR(A) pixel into the picture as RGBA.
void StorePixel(const std::uint8_t* source, int bytesPerPixel, std::uint8_t* target) {
  target[0] = source[2];
  target[1] = source[1];
  target[2] = source[0];
  target[3] = bytesPerPixel == 4 ? source[3] : 255;
}

// Unpacks the pixel data in stored order (rows as stored, pixels as stored).
// Returns false when the data ends early or a packet runs past the picture.
bool UnpackTgaPixels(const TgaHeader& header, const std::uint8_t* data, std::size_t size,
                     std::vector<std::uint8_t>& stored) {
  const int bytesPerPixel = header.bitsPerPixel / 8;
  const std::size_t pixelCount = static_cast<std::size_t>(header.width) * header.height;
  stored.resize(pixelCount * 4);
  if (header.imageType == kTgaUncompressedTrueColour) {
    if (size < pixelCount * bytesPerPixel) return false;
    for (std::size_t i = 0; i < pixelCount; ++i)
      StorePixel(data + i * bytesPerPixel, bytesPerPixel, &stored[i * 4]);
    return true;
  }
  std::size_t at = 0;
  std::size_t pixel = 0;
  while (pixel < pixelCount) {
    if (at >= size) return false;
    const int packet = data[at++];
    const std::size_t count = static_cast<std::size_t>(packet & 0x7f) + 1;
    if (count > pixelCount - pixel) return false;
    if (packet & 0x80) {
      if (size - at < static_cast<std::size_t>(bytesPerPixel)) return false;
      for (std::size_t i = 0; i < count; ++i)
        StorePixel(data + at, bytesPerPixel, &stored[(pixel + i) * 4]);
      at += bytesPerPixel;
    } else {
      if (size - at < count * bytesPerPixel) return false;
      for (std::size_t i = 0; i < count; ++i)
        StorePixel(data + at + i * bytesPerPixel, bytesPerPixel, &stored[(pixel + i) * 4]);
      at += count * bytesPerPixel;
    }
    pixel += count;
  }
  return true;
}

// Puts stored rows and columns into top-down, left-to-right order.
std::vector<std::uint8_t> OrientTgaPixels(const TgaHeader& header,
                                          const std::vector<std::uint8_t>& stored) {
  const bool topDown = (header.descriptor & kTgaTopDownBit) != 0;
  const bool rightToLeft = (header.descriptor & kTgaRightToLeftBit) != 0;
  if (topDown && !rightToLeft) return stored;
  std::vector<std::uint8_t> oriented(stored.size());
  for (int row = 0; row < header.height; ++row) {
    const int storedRow = topDown ? row : header.height - 1 - row;
    for (int column = 0; column < header.width; ++column) {
      const int storedColumn = rightToLeft ? header.width - 1 - column : column;
      const std::size_t from = (static_cast<std::size_t>(storedRow) * header.width + storedColumn) * 4;
      const std::size_t to = (static_cast<std::size_t>(row) * header.width + column) * 4;
      std::memcpy(&oriented[to], &stored[from], 4);
    }
  }
  return oriented;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  // A directory opens but cannot be read: that is a missing picture too.
  return !std::ferror(file.get());
}

// A whole JPEG ends with the end-of-image marker, possibly followed by a few
// bytes of padding. The decoder itself would fill a cut-off picture with
// grey, so a file without the marker is refused here.
bool HasEndOfImageMarker(const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = bytes.size(); i >= 2; --i)
    if (bytes[i - 2] == 0xff && bytes[i - 1] == 0xd9) return true;
  return false;
}

// The decoder trusts the Huffman tables' code counts and writes past its
// tables when a damaged file claims more than 256 codes; every table of the
// file is checked here first. Walks the markers from the start to the end of
// the image, skipping the compressed data between them.
bool HuffmanTablesAreSound(const std::vector<std::uint8_t>& bytes) {
  constexpr std::uint8_t kStartOfScan = 0xda;
  constexpr std::uint8_t kDefineHuffmanTables = 0xc4;
  constexpr std::uint8_t kEndOfImage = 0xd9;
  std::size_t at = 2;  // after the start-of-image marker
  while (at + 1 < bytes.size()) {
    if (bytes[at] != 0xff) return false;
    const std::uint8_t marker = bytes[at + 1];
    at += 2;
    if (marker == 0xff) {  // fill byte
      --at;
      continue;
    }
    if (marker == kEndOfImage) return true;
    const bool standalone = marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8);
    if (standalone) continue;
    if (at + 2 > bytes.size()) return false;
    const std::size_t length = static_cast<std::size_t>(bytes[at] << 8 | bytes[at + 1]);
    if (length < 2 || at + length > bytes.size()) return false;
    const std::size_t segmentEnd = at + length;
    if (marker == kDefineHuffmanTables) {
      std::size_t table = at + 2;
      while (table < segmentEnd) {
        if (table + 17 > segmentEnd) return false;
        std::size_t codes = 0;
        for (std::size_t i = 1; i <= 16; ++i) codes += bytes[table + i];
        if (codes > 256 || table + 17 + codes > segmentEnd) return false;
        table += 17 + codes;
      }
    }
    at = segmentEnd;
    if (marker == kStartOfScan) {
      // Compressed data: a 0xff in it is followed by 0x00 or a restart marker.
      while (at + 1 < bytes.size() &&
             !(bytes[at] == 0xff && bytes[at + 1] != 0x00 && !(bytes[at + 1] >= 0xd0 && bytes[at + 1] <= 0xd7)))
        ++at;
    }
  }
  return false;
}

}  // namespace

DecodedPicture DecodeTga(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < kTgaHeaderSize) return Failure(kPictureFormatMessage);
  const TgaHeader header = ReadTgaHeader(bytes.data());
  const bool trueColour = header.imageType == kTgaUncompressedTrueColour ||
                          header.imageType == kTgaRunLengthTrueColour;
  const bool supportedDepth = header.bitsPerPixel == 24 || header.bitsPerPixel == 32;
  if (!trueColour || !supportedDepth || header.colorMapType > 1 || header.width <= 0 ||
      header.height <= 0 || header.width > kLargestSide || header.height > kLargestSide)
    return Failure(kPictureFormatMessage);

  const std::size_t colorMapBytes =
      header.colorMapType == 1
          ? static_cast<std::size_t>(header.colorMapLength) * ((header.colorMapEntryBits + 7) / 8)
          : 0;
  const std::size_t dataStart = kTgaHeaderSize + header.idLength + colorMapBytes;
  if (dataStart > bytes.size()) return Failure(kPictureFormatMessage);

  // Even fully run-length encoded data needs one packet per 128 pixels: a
  // header promising more than the file can hold is damaged.
  const std::size_t dataSize = bytes.size() - dataStart;
  const std::size_t pixelCount = static_cast<std::size_t>(header.width) * header.height;
  if (pixelCount > dataSize * 128) return Failure(kPictureFormatMessage);

  std::vector<std::uint8_t> stored;
  if (!UnpackTgaPixels(header, bytes.data() + dataStart, dataSize, stored))
    return Failure(kPictureFormatMessage);

  DecodedPicture picture;
  picture.width = header.width;
  picture.height = header.height;
  picture.rgba = OrientTgaPixels(header, stored);
  return picture;
}

DecodedPicture DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
  // Only JPEG is accepted here: the start-of-image marker comes first.
  const bool looksLikeJpeg = bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
  if (!looksLikeJpeg || !HasEndOfImageMarker(bytes) || !HuffmanTablesAreSound(bytes) || bytes.size() > static_cast<std::size_t>(INT32_MAX))
    return Failure(kPictureFormatMessage);
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ||
      width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
    return Failure(kPictureFormatMessage);
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
      stbi_image_free);
  if (!pixels) return Failure(kPictureFormatMessage);

  DecodedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
  return picture;
}

DecodedPicture DecodePictureFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return Failure(kPictureNotFoundMessage);
  if (path.find(".tga") != std::string::npos) return DecodeTga(bytes);
  return DecodeJpeg(bytes);
}
