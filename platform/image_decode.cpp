#include "platform/image_decode.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

// The decoder's functions stay private to this file so that other users of
// stb_image in the same program cannot clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// The decoder refuses a larger frame itself, before it allocates anything.
#define STBI_MAX_DIMENSIONS kLargestPictureSide
// The build's copy, whose bit reader cannot shift past the word when a
// scan's data ends early (see platform/CMakeLists.txt).
#include <stb_image.h>

namespace {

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

// What the marker walk below has seen so far of a JPEG's tables and frame.
struct JpegTables {
  std::array<bool, 4> huffmanDc{};
  std::array<bool, 4> huffmanAc{};
  std::array<bool, 4> quantisation{};
  bool frameSeen = false;
  bool progressive = false;
  // The frame's components: their ids and quantisation tables.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> components;
  bool scanSeen = false;
};

// A DHT segment: every table holds at most 256 codes and fits the segment.
bool ReadHuffmanTables(const std::uint8_t* segment, std::size_t size, JpegTables& tables) {
  std::size_t at = 0;
  while (at < size) {
    if (at + 17 > size) return false;
    const int tableClass = segment[at] >> 4;
    const int slot = segment[at] & 15;
    if (tableClass > 1 || slot > 3) return false;
    std::size_t codes = 0;
    for (std::size_t i = 1; i <= 16; ++i) codes += segment[at + i];
    if (codes > 256 || at + 17 + codes > size) return false;
    (tableClass == 0 ? tables.huffmanDc : tables.huffmanAc)[slot] = true;
    at += 17 + codes;
  }
  return true;
}

// A DQT segment of 8- or 16-bit tables.
bool ReadQuantisationTables(const std::uint8_t* segment, std::size_t size, JpegTables& tables) {
  std::size_t at = 0;
  while (at < size) {
    const int precision = segment[at] >> 4;
    const int slot = segment[at] & 15;
    const std::size_t tableBytes = precision == 0 ? 64 : 128;
    if (precision > 1 || slot > 3 || at + 1 + tableBytes > size) return false;
    tables.quantisation[slot] = true;
    at += 1 + tableBytes;
  }
  return true;
}

// A baseline or progressive frame header: its components and their
// quantisation tables.
bool ReadFrame(const std::uint8_t* segment, std::size_t size, bool progressive, JpegTables& tables) {
  if (tables.frameSeen || size < 6) return false;
  const std::size_t count = segment[5];
  if (count == 0 || size != 6 + 3 * count) return false;
  tables.frameSeen = true;
  tables.progressive = progressive;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t quantisation = segment[6 + 3 * i + 2];
    if (quantisation > 3) return false;
    tables.components.emplace_back(segment[6 + 3 * i], quantisation);
  }
  return true;
}

// A scan header: each of its components is one of the frame's, and every
// table the decoder will use for it has been defined by now. Baseline scans
// use both Huffman tables; a progressive scan uses the DC table in its first
// DC pass only and the AC table in every AC pass.
bool ScanUsesDefinedTables(const std::uint8_t* segment, std::size_t size, const JpegTables& tables) {
  if (!tables.frameSeen || size < 1) return false;
  const std::size_t count = segment[0];
  if (count == 0 || size != 4 + 2 * count) return false;
  const int spectralStart = segment[1 + 2 * count];
  const int approximationHigh = segment[3 + 2 * count] >> 4;
  const bool usesDc = !tables.progressive || (spectralStart == 0 && approximationHigh == 0);
  const bool usesAc = !tables.progressive || spectralStart != 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t id = segment[1 + 2 * i];
    const int dc = segment[2 + 2 * i] >> 4;
    const int ac = segment[2 + 2 * i] & 15;
    const auto component = std::find_if(tables.components.begin(), tables.components.end(),
                                        [id](const auto& entry) { return entry.first == id; });
    if (component == tables.components.end() || dc > 3 || ac > 3) return false;
    if (!tables.quantisation[component->second]) return false;
    if ((usesDc && !tables.huffmanDc[dc]) || (usesAc && !tables.huffmanAc[ac])) return false;
  }
  // The frame's other components are dequantised at the end as well.
  return std::all_of(tables.components.begin(), tables.components.end(),
                     [&tables](const auto& entry) { return tables.quantisation[entry.second]; });
}

// The decoder trusts a JPEG's tables: it builds a Huffman table from
// whatever code counts the file claims (writing past the table when they
// add up to more than 256), and decodes a scan with the tables the scan
// names, whether the file defined them or not (reading lookup tables that
// were never filled in). So the markers are walked first, from the start to
// the end of the image, skipping the compressed data between them: every
// table must be whole, and every table a frame or scan uses defined before
// that scan.
bool JpegTablesAreSound(const std::vector<std::uint8_t>& bytes) {
  constexpr std::uint8_t kBaselineFrame = 0xc0;
  constexpr std::uint8_t kExtendedFrame = 0xc1;
  constexpr std::uint8_t kProgressiveFrame = 0xc2;
  constexpr std::uint8_t kDefineHuffmanTables = 0xc4;
  constexpr std::uint8_t kDefineQuantisationTables = 0xdb;
  constexpr std::uint8_t kStartOfScan = 0xda;
  constexpr std::uint8_t kEndOfImage = 0xd9;
  JpegTables tables;
  std::size_t at = 2;  // after the start-of-image marker
  while (at + 1 < bytes.size()) {
    if (bytes[at] != 0xff) return false;
    const std::uint8_t marker = bytes[at + 1];
    at += 2;
    if (marker == 0xff) {  // fill byte
      --at;
      continue;
    }
    if (marker == kEndOfImage) return tables.scanSeen;
    const bool standalone = marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8);
    if (standalone) continue;
    if (at + 2 > bytes.size()) return false;
    const std::size_t length = static_cast<std::size_t>(bytes[at] << 8 | bytes[at + 1]);
    if (length < 2 || at + length > bytes.size()) return false;
    const std::uint8_t* segment = bytes.data() + at + 2;
    const std::size_t size = length - 2;
    bool sound = true;
    if (marker == kDefineHuffmanTables) sound = ReadHuffmanTables(segment, size, tables);
    if (marker == kDefineQuantisationTables) sound = ReadQuantisationTables(segment, size, tables);
    if (marker == kBaselineFrame || marker == kExtendedFrame || marker == kProgressiveFrame)
      sound = ReadFrame(segment, size, marker == kProgressiveFrame, tables);
    if (marker == kStartOfScan) {
      sound = ScanUsesDefinedTables(segment, size, tables);
      tables.scanSeen = true;
    }
    if (!sound) return false;
    at += length;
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
      header.height <= 0 || header.width > kLargestPictureSide || header.height > kLargestPictureSide)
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
  if (!looksLikeJpeg || !HasEndOfImageMarker(bytes) || !JpegTablesAreSound(bytes) || bytes.size() > static_cast<std::size_t>(INT32_MAX))
    return Failure(kPictureFormatMessage);
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ||
      width <= 0 || height <= 0 || width > kLargestPictureSide || height > kLargestPictureSide)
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
