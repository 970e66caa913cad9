/*
 * Builds pixman images for decoded RGBA pictures. The bytes are converted in place into
 * premultiplied 32-bit pixels that pixman reads without a copy. A straight-colour x8r8g8b8 image
 * for unblended draws is handled in one of three ways: shared with the image when every pixel is
 * opaque, built at load when premultiplying would lose colours, or derived lazily by Straight()
 * from the premultiplied pixels. Pictures come only from MakePixmanPicture or OpaquePixmanPicture
 * and are released through the deleter, whose destructor drops both pixman references before the
 * pixel vector goes.
 */
#include "platform/pixman_picture.h"

#include <algorithm>
#include <cstring>

namespace kit {

namespace {

// A premultiplied channel back to its straight value.
std::uint32_t Straightened(std::uint32_t premultiplied, std::uint32_t alpha) {
  if (alpha == 0) return 0;
  // Rounds to the nearest value, and the min caps channels that exceed their alpha. Example: 64 at
  // alpha 128 gives (16320+64)/128 = 128.
  return std::min<std::uint32_t>(255, (premultiplied * 255 + alpha / 2) / alpha);
}

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The straight colours of premultiplied a8r8g8b8 pixels, as x8r8g8b8.
pixman_image_t* StraightenedCopy(pixman_image_t* premultiplied) {
  const int width = pixman_image_get_width(premultiplied);
  const int height = pixman_image_get_height(premultiplied);
  pixman_image_t* straight = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, width, height, nullptr, 0);
  if (!straight) return nullptr;
  // Strides are in bytes; dividing by 4 gives them in 32-bit pixels for indexing.
  const int fromStride = pixman_image_get_stride(premultiplied) / 4;
  const int toStride = pixman_image_get_stride(straight) / 4;
  const std::uint32_t* from = pixman_image_get_data(premultiplied);
  std::uint32_t* to = pixman_image_get_data(straight);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = from[y * fromStride + x];
      const std::uint32_t alpha = pixel >> 24;
      // Alpha is forced to 255 because unblended draws show the straight colours as opaque.
      to[y * toStride + x] = 0xFF000000u | Straightened(Channel(pixel, 16), alpha) << 16 |
                             Straightened(Channel(pixel, 8), alpha) << 8 |
                             Straightened(Channel(pixel, 0), alpha);
    }
  return straight;
}

void DeletePixmanPicture(PixmanPicture* picture) { delete picture; }

OwnedPixmanPicture NewPixmanPicture() {
  return OwnedPixmanPicture(new PixmanPicture, {&DeletePixmanPicture});
}

}  // namespace

PixmanPicture::~PixmanPicture() {
  if (straight_) pixman_image_unref(straight_);
  if (premultiplied) pixman_image_unref(premultiplied);
}

pixman_image_t* PixmanPicture::Straight() {
  // Made on the first call and kept. If the allocation fails, straight_ stays null, so a later
  // call tries again.
  if (!straight_) straight_ = StraightenedCopy(premultiplied);
  return straight_;
}

OwnedPixmanPicture MakePixmanPicture(int width, int height, std::vector<std::uint8_t> rgba, bool linear) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  // A buffer shorter than width*height*4 bytes yields null.
  if (rgba.size() < count * 4) return nullptr;
  // Whether every pixel is opaque, and whether the straight colours come
  // back from the premultiplied pixels: true for pictures whose colours
  // were themselves straightened from premultiplied ones (as the art
  // generator's are), and then the copy for unblended draws can wait until
  // one comes.
  bool opaque = true;
  bool recoverable = true;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &rgba[i * 4];
    const std::uint32_t alpha = p[3];
    // Opaque pixels premultiply to themselves, so they need no check.
    if (alpha == 255) continue;
    opaque = false;
    for (int channel = 0; channel < 3 && recoverable; ++channel)
      recoverable = Straightened(Premultiplied(p[channel], alpha), alpha) == p[channel];
  }
  OwnedPixmanPicture picture = NewPixmanPicture();
  picture->width = width;
  picture->height = height;
  picture->linear = linear;
  if (!recoverable) {
    // The straight colours are copied out before the loop below overwrites the bytes, because they
    // could not be rebuilt afterwards.
    pixman_image_t* straight = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, width, height, nullptr, 0);
    if (!straight) return nullptr;
    const int straightStride = pixman_image_get_stride(straight) / 4;
    std::uint32_t* straightPixels = pixman_image_get_data(straight);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        straightPixels[y * straightStride + x] =
            0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      }
    picture->straight_ = straight;
  }
  // R, G, B, A bytes become pixman's 32-bit pixels in place.
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* p = &rgba[i * 4];
    const std::uint32_t alpha = p[3];
    const std::uint32_t pixel =
        alpha == 255 ? 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]
                     : alpha << 24 | Premultiplied(p[0], alpha) << 16 | Premultiplied(p[1], alpha) << 8 |
                           Premultiplied(p[2], alpha);
    // memcpy stores the pixel in native byte order, which is how pixman's 32-bit formats read
    // their pixels.
    std::memcpy(p, &pixel, sizeof pixel);
  }
  picture->pixels_ = std::move(rgba);
  picture->premultiplied =
      pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, width, height,
                               reinterpret_cast<std::uint32_t*>(picture->pixels_.data()), width * 4);
  if (!picture->premultiplied) return nullptr;
  // An opaque picture's straight image is the same image, with one more reference.
  if (opaque) picture->straight_ = pixman_image_ref(picture->premultiplied);
  return picture;
}

OwnedPixmanPicture OpaquePixmanPicture(pixman_image_t* image, bool linear) {
  OwnedPixmanPicture picture = NewPixmanPicture();
  picture->premultiplied = image;
  // The caller's reference becomes premultiplied, and one more is taken for straight_, matching
  // the destructor's two unrefs.
  picture->straight_ = pixman_image_ref(image);
  picture->width = pixman_image_get_width(image);
  picture->height = pixman_image_get_height(image);
  picture->linear = linear;
  return picture;
}

}  // namespace kit
