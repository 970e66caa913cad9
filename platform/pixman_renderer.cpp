#include "platform/pixman_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/pixman_picture.h"

namespace kit {

namespace {

// pixman's fixed-point numbers: 16 bits of fraction.
constexpr double kFixedOne = 65536.0;
// Transform entries beyond this are left to no draw at all (a view shrunk
// to nothing, a picture scaled past any screen).
constexpr double kLargestEntry = 30000.0;

std::uint32_t Byte(float value) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// An 8-bit colour as pixman's 16-bit one, premultiplied as asked.
pixman_color_t Colour(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha) {
  return {static_cast<std::uint16_t>(red * 257), static_cast<std::uint16_t>(green * 257),
          static_cast<std::uint16_t>(blue * 257), static_cast<std::uint16_t>(alpha * 257)};
}

// A draw's colour, premultiplied when it is blended, opaque otherwise (an
// unblended draw replaces whatever was there).
pixman_color_t DrawColour(const DrawCommand& command) {
  const std::uint32_t alpha = command.blended ? Byte(command.colour[3]) : 255;
  return Colour(Premultiplied(Byte(command.colour[0]), alpha), Premultiplied(Byte(command.colour[1]), alpha),
                Premultiplied(Byte(command.colour[2]), alpha), alpha);
}

std::uint32_t Packed(const pixman_color_t& colour) {
  return std::uint32_t{colour.alpha} >> 8 << 24 | std::uint32_t{colour.red} >> 8 << 16 |
         std::uint32_t{colour.green} >> 8 << 8 | std::uint32_t{colour.blue} >> 8;
}

PixelBox Meet(const PixelBox& a, const PixelBox& b) {
  const PixelBox met{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
  return met.Empty() ? PixelBox{} : met;
}

bool Inverted(const Affine& m, Affine& inverse) {
  const double determinant = m.a * m.d - m.b * m.c;
  if (!std::isfinite(determinant) || std::abs(determinant) < 1e-12) return false;
  inverse.a = m.d / determinant;
  inverse.b = -m.b / determinant;
  inverse.c = -m.c / determinant;
  inverse.d = m.a / determinant;
  inverse.e = -(inverse.a * m.e + inverse.c * m.f);
  inverse.f = -(inverse.b * m.e + inverse.d * m.f);
  return true;
}

bool NearWhole(double value) { return std::abs(value - std::round(value)) < 1e-6; }

// The map moves by whole pixels only.
bool WholeShift(const Affine& m) {
  return std::abs(m.a - 1) < 1e-9 && std::abs(m.d - 1) < 1e-9 && std::abs(m.b) < 1e-9 &&
         std::abs(m.c) < 1e-9 && NearWhole(m.e) && NearWhole(m.f);
}

bool ToFixed(double value, pixman_fixed_t& fixed) {
  if (!std::isfinite(value) || std::abs(value) > kLargestEntry) return false;
  fixed = static_cast<pixman_fixed_t>(std::lround(value * kFixedOne));
  return true;
}

// The map from window pixels to source pixels as pixman's transform.
bool AsTransform(const Affine& m, pixman_transform_t& transform) {
  const double entries[2][3] = {{m.a, m.c, m.e}, {m.b, m.d, m.f}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column)
      if (!ToFixed(entries[row][column], transform.matrix[row][column])) return false;
  transform.matrix[2][0] = transform.matrix[2][1] = 0;
  transform.matrix[2][2] = pixman_fixed_1;
  return true;
}

// The part of an image holding [x1, x2) x [y1, y2) as an image of its own,
// sharing the pixels: with no repeat, a sample outside it is transparent,
// which confines a turned draw to its quad as OpenGL's edges do.
pixman_image_t* PartOf(pixman_image_t* image, int x1, int y1, int x2, int y2) {
  const int stride = pixman_image_get_stride(image);
  std::uint32_t* bits = pixman_image_get_data(image) + static_cast<std::ptrdiff_t>(y1) * (stride / 4) + x1;
  return pixman_image_create_bits(pixman_image_get_format(image), x2 - x1, y2 - y1, bits, stride);
}

// Where a quad's corners are in its source's pixels: left, top, right, bottom.
void SourceEdges(const DrawCommand& command, int sourceWidth, int sourceHeight, double edges[4]) {
  for (int i = 0; i < 4; ++i)
    edges[i] =
        command.texture ? command.source[i] * (i % 2 == 0 ? sourceWidth : sourceHeight) : (i < 2 ? 0 : 1);
}

void RenderQuad(const DrawCommand& command, pixman_image_t* target, int width, int height,
                const PixelBox& area) {
  const PixelBox box = Meet(CommandBounds(command, width, height), area);
  if (box.Empty()) return;
  PixmanPicture* picture = command.texture ? command.texture->pixels.get() : nullptr;
  if (command.texture && !picture) return;
  const pixman_op_t op = command.blended ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
  const int boxWidth = box.x2 - box.x1;
  const int boxHeight = box.y2 - box.y1;
  if (!picture && PlacedOnWholePixels(command)) {
    const pixman_color_t colour = DrawColour(command);
    const pixman_box32_t fill{box.x1, box.y1, box.x2, box.y2};
    pixman_image_fill_boxes(op, target, &colour, 1, &fill);
    return;
  }

  // The source, and the map from window pixels to its pixels.
  std::uint32_t fillPixel = 0;
  pixman_image_t* source = nullptr;
  int sourceWidth = 1, sourceHeight = 1;
  if (picture) {
    source = command.blended ? picture->premultiplied : picture->Straight();
    sourceWidth = picture->width;
    sourceHeight = picture->height;
    if (!source) return;
  } else {
    fillPixel = Packed(DrawColour(command));
  }
  double sourceEdges[4];  // left, top, right, bottom
  SourceEdges(command, sourceWidth, sourceHeight, sourceEdges);
  Affine windowToSource;
  if (!SourceMap(command, width, height, windowToSource)) return;

  // A solid mask fades a textured draw; a fill's alpha is in its colour.
  pixman_image_t* mask = nullptr;
  if (picture && command.blended && command.colour[3] < 1) {
    const pixman_color_t fade = Colour(0, 0, 0, Byte(command.colour[3]));
    mask = pixman_image_create_solid_fill(&fade);
  }
  if (picture && PlacedOnWholePixels(command) && WholeShift(windowToSource)) {
    pixman_image_composite32(
        op, source, mask, target, box.x1 + static_cast<int>(std::lround(windowToSource.e)),
        box.y1 + static_cast<int>(std::lround(windowToSource.f)), 0, 0, box.x1, box.y1, boxWidth, boxHeight);
    if (mask) pixman_image_unref(mask);
    return;
  }

  // Turned, scaled or flipped: through the part of the source the quad
  // shows, sampled at each window pixel's centre.
  const int x1 = std::clamp(static_cast<int>(std::floor(std::min(sourceEdges[0], sourceEdges[2]) + 1e-6)), 0,
                            sourceWidth);
  const int x2 = std::clamp(static_cast<int>(std::ceil(std::max(sourceEdges[0], sourceEdges[2]) - 1e-6)), 0,
                            sourceWidth);
  const int y1 = std::clamp(static_cast<int>(std::floor(std::min(sourceEdges[1], sourceEdges[3]) + 1e-6)), 0,
                            sourceHeight);
  const int y2 = std::clamp(static_cast<int>(std::ceil(std::max(sourceEdges[1], sourceEdges[3]) - 1e-6)), 0,
                            sourceHeight);
  pixman_image_t* part = nullptr;
  if (picture && x2 > x1 && y2 > y1) {
    part = PartOf(source, x1, y1, x2, y2);
  } else if (!picture) {
    part = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &fillPixel, 4);
  }
  const bool linear = picture && picture->linear;
  Affine windowToPart =
      Affine{1, 0, 0, 1, static_cast<double>(-x1), static_cast<double>(-y1)}.Then(windowToSource);
  // pixman's nearest sample is the pixel below the point less its smallest
  // step, OpenGL's the pixel below the point: shifted by that step, a point
  // on a pixel's edge takes the same pixel in both.
  if (!linear) {
    windowToPart.e += 1 / kFixedOne;
    windowToPart.f += 1 / kFixedOne;
  }
  pixman_transform_t transform;
  if (part && AsTransform(windowToPart, transform)) {
    pixman_image_set_transform(part, &transform);
    pixman_image_set_filter(part, linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Unblended draws come from opaque straight colours: over is a copy
    // inside the quad and leaves the rest of the box alone.
    pixman_image_composite32(PIXMAN_OP_OVER, part, mask, target, box.x1, box.y1, 0, 0, box.x1, box.y1,
                             boxWidth, boxHeight);
  }
  if (part) pixman_image_unref(part);
  if (mask) pixman_image_unref(mask);
}

}  // namespace

bool SourceMap(const DrawCommand& command, int width, int height, Affine& screenToSource) {
  const PixmanPicture* picture = command.texture ? command.texture->pixels.get() : nullptr;
  if (command.kind != DrawCommand::Kind::Quad || (command.texture && !picture)) return false;
  double sourceEdges[4];
  SourceEdges(command, picture ? picture->width : 1, picture ? picture->height : 1, sourceEdges);
  const float* corners = command.corners;  // left, top, right, bottom in GL coordinates
  if (corners[2] == corners[0] || corners[3] == corners[1]) return false;
  Affine quadToSource;
  quadToSource.a = (sourceEdges[2] - sourceEdges[0]) / (corners[2] - corners[0]);
  quadToSource.d = (sourceEdges[3] - sourceEdges[1]) / (corners[3] - corners[1]);
  quadToSource.e = sourceEdges[0] - corners[0] * quadToSource.a;
  quadToSource.f = sourceEdges[1] - corners[1] * quadToSource.d;
  // GL coordinates count rows upwards, the screen downwards.
  const Affine upsideDown{1, 0, 0, -1, 0, static_cast<double>(height)};
  Affine screenToQuad;
  if (!Inverted(upsideDown.Then(Placement(command, width, height)), screenToQuad)) return false;
  screenToSource = quadToSource.Then(screenToQuad);
  return true;
}

void RenderWithPixman(std::span<const DrawCommand> draws, pixman_image_t* target, int width, int height,
                      const PixelBox& area) {
  for (const DrawCommand& command : draws) {
    if (command.kind == DrawCommand::Kind::Clear) {
      // The clear colour's alpha stays out of the picture, which is opaque.
      const pixman_color_t colour =
          Colour(Byte(command.colour[0]), Byte(command.colour[1]), Byte(command.colour[2]), 255);
      const pixman_box32_t box{area.x1, area.y1, area.x2, area.y2};
      pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &colour, 1, &box);
      continue;
    }
    RenderQuad(command, target, width, height, area);
  }
}

}  // namespace kit
