// Header-only picture files: tests stand in pictures by their header alone
// (no pixel data at all), which the fake kit loads at the header's size.
// Every other file goes through the kit's own decoder.
#pragma once

#include <optional>
#include <string>

namespace FakeKit::detail {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// TGA: an 18-byte header (plus its id field) of a 24 or 32-bit true-colour
// picture, plain or run-length encoded, followed by nothing.
// JPEG: start of image and a frame header, with no scan after it.
// Empty for anything else.
std::optional<PictureSize> HeaderOnlyTgaSize(const std::string& bytes);
std::optional<PictureSize> HeaderOnlyJpegSize(const std::string& bytes);

}  // namespace FakeKit::detail
