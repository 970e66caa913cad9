#include "platform/pixman_picture.h"

#include <algorithm>

namespace kit {

namespace {

// A premultiplied channel back to its straight value.
std::uint32_t Straightened(std::uint32_t premultiplied, std::uint32_t alpha) {
  if (alpha == 0) return 0;
  return std::min<std::uint32_t>(255, (premultiplied * 255 + alpha / 2) / alpha);
}

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The straight colours of premultiplied a8r8g8b8 pixels, as x8r8g8b8.
pixman_image_t* StraightenedCopy(pixman_image_t* premultiplied) {
  const int width = pixman_image_get_width(premultiplied);
  const int height = pixman_image_get_height(premultiplied);
  pixman_image_t* straight = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, width, height, nullptr, 0);
  if (!straight) return nullptr;
  const int fromStride = pixman_image_get_stride(premultiplied) / 4;
  const int toStride = pixman_image_get_stride(straight) / 4;
  const std::uint32_t* from = pixman_image_get_data(premultiplied);
  std::uint32_t* to = pixman_image_get_data(straight);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = from[y * fromStride + x];
      const std::uint32_t alpha = pixel >> 24;
      to[y * toStride + x] = 0xFF000000u | Straightened(Channel(pixel, 16), alpha) << 16 |
                             Straightened(Channel(pixel, 8), alpha) << 8 | Straightened(Channel(pixel, 0), alpha);
    }
  return straight;
}

}  // namespace

PixmanPicture::~PixmanPicture() {
  if (straight_) pixman_image_unref(straight_);
  if (premultiplied) pixman_image_unref(premultiplied);
}

pixman_image_t* PixmanPicture::Straight() {
  if (!straight_) straight_ = StraightenedCopy(premultiplied);
  return straight_;
}

OwnedPixmanPicture MakePixmanPicture(int width, int height, const std::uint8_t* rgba, bool linear) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  bool opaque = true;
  for (std::size_t i = 0; i < count && opaque; ++i) opaque = rgba[i * 4 + 3] == 255;
  pixman_image_t* image =
      pixman_image_create_bits_no_clear(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, width, height, nullptr, 0);
  if (!image) return nullptr;
  const int stride = pixman_image_get_stride(image) / 4;
  std::uint32_t* pixels = pixman_image_get_data(image);
  // Whether the straight colours come back from the premultiplied pixels:
  // true for pictures whose colours were themselves straightened from
  // premultiplied ones (as the art generator's are), and then the copy for
  // unblended draws can wait until one comes.
  bool recoverable = true;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
      const std::uint32_t alpha = p[3];
      std::uint32_t pixel = alpha << 24;
      for (int channel = 0; channel < 3; ++channel) {
        const std::uint32_t premultiplied = Premultiplied(p[channel], alpha);
        recoverable = recoverable && Straightened(premultiplied, alpha) == p[channel];
        pixel |= premultiplied << (16 - 8 * channel);
      }
      pixels[y * stride + x] = pixel;
    }
  OwnedPixmanPicture picture(new PixmanPicture);
  picture->premultiplied = image;
  picture->width = width;
  picture->height = height;
  picture->linear = linear;
  if (opaque) {
    picture->straight_ = pixman_image_ref(image);
  } else if (!recoverable) {
    pixman_image_t* straight = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, width, height, nullptr, 0);
    if (!straight) return nullptr;
    const int straightStride = pixman_image_get_stride(straight) / 4;
    std::uint32_t* straightPixels = pixman_image_get_data(straight);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
        straightPixels[y * straightStride + x] =
            0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      }
    picture->straight_ = straight;
  }
  return picture;
}

OwnedPixmanPicture OpaquePixmanPicture(pixman_image_t* image, bool linear) {
  OwnedPixmanPicture picture(new PixmanPicture);
  picture->premultiplied = image;
  picture->straight_ = pixman_image_ref(image);
  picture->width = pixman_image_get_width(image);
  picture->height = pixman_image_get_height(image);
  picture->linear = linear;
  return picture;
}

}  // namespace kit

void kit::PixmanPictureDeleter::operator()(PixmanPicture* picture) const { delete picture; }
