// Decoding of the kit's picture files into plain RGBA pixels. No window, no
// GL: the real kit turns the result into a texture, the fake kit keeps only the
// size, and tools may read pictures back with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The kit's own message texts for a picture that cannot be loaded.
inline constexpr const char* kPictureNotFoundMessage = "file not found or out of memory";
inline constexpr const char* kPictureFormatMessage = "Non supported Format";

// Pictures wider or taller than this are refused before any pixel is
// decoded or stored: a damaged or hostile header cannot ask for more than
// 4096 x 4096 pixels (64 MiB as RGBA). The game's largest pictures are
// 640 x 500 and 512 x 512.
inline constexpr int kLargestPictureSide = 4096;

struct DecodedPicture {
  int width = 0;
  int height = 0;
  // width * height pixels of 4 bytes (R, G, B, A), the top row first.
  std::vector<std::uint8_t> rgba;
  // Empty on success, otherwise one of the two message texts above.
  std::string error;

  bool Ok() const { return error.empty(); }
};

// Reads and decodes a picture file: TGA when the path contains ".tga",
// JPEG otherwise.
DecodedPicture DecodePictureFile(const std::string& path);

// Truevision TGA of 24 or 32 bits, uncompressed (type 2) or run-length
// encoded (type 10), either row order. 24-bit pictures are opaque.
DecodedPicture DecodeTga(const std::vector<std::uint8_t>& bytes);

// Baseline or progressive JPEG; always opaque.
DecodedPicture DecodeJpeg(const std::vector<std::uint8_t>& bytes);
