// A picture for frames composed with pixman. Its pixels are premultiplied
// once, at load (a8r8g8b8; x8r8g8b8 when every pixel is opaque, which
// pixman then copies instead of blending). An unblended draw shows the
// picture's straight colours whatever their alpha, as OpenGL does with
// blending off: those come from a second image, made at the first such
// draw from the premultiplied pixels, or kept from the start where the
// premultiplied pixels cannot give them back exactly.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw_list.h"

namespace kit {

struct PixmanPicture {
  PixmanPicture() = default;
  PixmanPicture(const PixmanPicture&) = delete;
  PixmanPicture& operator=(const PixmanPicture&) = delete;
  ~PixmanPicture();

  // The straight colours (x8r8g8b8).
  pixman_image_t* Straight();

  pixman_image_t* premultiplied = nullptr;
  int width = 0;
  int height = 0;
  // Filtered (bilinear) where it is turned or scaled; nearest otherwise.
  bool linear = false;

 private:
  friend std::unique_ptr<PixmanPicture, PixmanPictureDeleter> MakePixmanPicture(int, int,
                                                                                std::vector<std::uint8_t>,
                                                                                bool);
  friend std::unique_ptr<PixmanPicture, PixmanPictureDeleter> OpaquePixmanPicture(pixman_image_t*, bool);
  // The premultiplied image's pixels, where they were decoded.
  std::vector<std::uint8_t> pixels_;
  // Null until made; the premultiplied image itself (one more reference)
  // for an opaque picture.
  pixman_image_t* straight_ = nullptr;
};

using OwnedPixmanPicture = std::unique_ptr<PixmanPicture, PixmanPictureDeleter>;

// A picture from width x height pixels of 4 bytes (R, G, B, A, straight),
// the top row first, premultiplied where they are: no second copy of the
// picture is ever made at load. Null when out of memory.
OwnedPixmanPicture MakePixmanPicture(int width, int height, std::vector<std::uint8_t> rgba, bool linear);
// An opaque picture of an x8r8g8b8 image, which it takes over (a grab).
OwnedPixmanPicture OpaquePixmanPicture(pixman_image_t* image, bool linear);

// A straight 8-bit colour channel times an 8-bit alpha, rounded as pixman
// rounds its own products.
inline std::uint32_t Premultiplied(std::uint32_t channel, std::uint32_t alpha) {
  const std::uint32_t product = channel * alpha + 0x80;
  return (product + (product >> 8)) >> 8;
}

}  // namespace kit
