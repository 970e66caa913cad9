// What any decoded picture must be, whatever the file held.
#pragma once

#include "platform/image_decode.h"
#include "tests/fuzz/fuzz_support.h"

// Either branch ends the check: a refused picture must carry kPictureFormatMessage and no pixels,
// and an accepted one needs both sides between 1 and kLargestPictureSide.
inline void CheckDecodedPicture(const DecodedPicture& picture) {
  if (!picture.Ok()) {
    Require(picture.error == kPictureFormatMessage, "a damaged picture gets the kit's format message");
    Require(picture.rgba.empty(), "a refused picture holds no pixels");
    return;
  }
  Require(picture.width >= 1 && picture.width <= kLargestPictureSide, "the width is within the limit");
  Require(picture.height >= 1 && picture.height <= kLargestPictureSide, "the height is within the limit");
  // The product is counted in std::size_t, not int; a 3-by-2 picture must hold exactly 24 bytes.
  Require(picture.rgba.size() == static_cast<std::size_t>(picture.width) * picture.height * 4,
          "four bytes for every pixel");
}
