// The three pointer pictures: an arrow, a pointing hand for buttons and the
// soft shadow drawn under both. The hot point is the top-left pixel.
#include <cmath>

#include "tools/art/pictures.h"

namespace {

constexpr int kPointerSize = 32;

// The arrow outline, its tip on pixel (0,0).
void ArrowPath(cairo_t* cr) {
  cairo_move_to(cr, 0.5, 0.5);
  cairo_line_to(cr, 0.5, 21.5);
  cairo_line_to(cr, 5.6, 16.6);
  cairo_line_to(cr, 9.4, 25.0);
  cairo_line_to(cr, 13.2, 23.3);
  cairo_line_to(cr, 9.4, 15.2);
  cairo_line_to(cr, 16.2, 15.2);
  cairo_close_path(cr);
}

// A hand with the index finger up, drawn so that after the tilt its fingertip
// sits on the hot point.
void HandPath(cairo_t* cr) {
  cairo_translate(cr, 1.2, 1.6);
  cairo_rotate(cr, -0.45);
  cairo_scale(cr, 0.92, 0.92);
  // index finger
  cairo_move_to(cr, -2.6, 13);
  cairo_line_to(cr, -2.6, 1.5);
  cairo_arc(cr, 0, 1.5, 2.6, M_PI, 2 * M_PI);
  cairo_line_to(cr, 2.6, 11);
  // three folded fingers
  cairo_arc(cr, 4.7, 11.6, 2.1, M_PI, 2 * M_PI);
  cairo_arc(cr, 8.9, 12.4, 2.1, M_PI, 2 * M_PI);
  cairo_arc(cr, 12.9, 13.6, 2.0, M_PI, 2 * M_PI);
  // back of the hand down to the wrist
  cairo_line_to(cr, 14.9, 19);
  cairo_curve_to(cr, 14.9, 24, 12, 26, 9.5, 27);
  cairo_line_to(cr, 1.5, 27);
  // thumb along the left
  cairo_curve_to(cr, -1.5, 24, -4, 21.5, -6.2, 17.5);
  cairo_curve_to(cr, -7.2, 15.5, -5.5, 14.2, -3.8, 15.4);
  cairo_line_to(cr, -2.6, 16.4);
  cairo_close_path(cr);
}

void FillPointer(cairo_t* cr, void (*path)(cairo_t*), Colour top, Colour bottom) {
  cairo_save(cr);
  path(cr);
  cairo_restore(cr);
  FillVerticalGradient(cr, 0, 26, top, bottom, true);
  cairo_set_source_rgb(cr, 0.06, 0.05, 0.16);
  cairo_set_line_width(cr, 1.3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Spreads the alpha of a surface over its neighbours (three box passes make
// an almost Gaussian blur).
void BlurAlpha(cairo_surface_t* surface, int radius) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  std::vector<double> alpha(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) alpha[y * w + x] = SurfacePixel(surface, x, y).a;
  std::vector<double> next(alpha.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          double sum = 0;
          for (int d = -radius; d <= radius; ++d) {
            int sx = horizontal ? x + d : x, sy = horizontal ? y : y + d;
            if (sx >= 0 && sx < w && sy >= 0 && sy < h) sum += alpha[sy * w + sx];
          }
          next[y * w + x] = sum / (2 * radius + 1);
        }
      }
      alpha.swap(next);
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      SetSurfacePixel(surface, x, y, Rgba{0, 0, 0, static_cast<uint8_t>(std::lround(alpha[y * w + x]))});
}

}  // namespace

Picture PaintPointerPicture() {
  Picture picture = NewPicture("gfx/pointer.tga", kPointerSize, kPointerSize);
  {
    Pen pen(picture);
    FillPointer(pen, ArrowPath, Rgb(255, 255, 255), Rgb(255, 214, 120));
  }
  picture.AddRegion("pointer", 0, 0, kPointerSize, kPointerSize);
  return picture;
}

Picture PaintButtonPointerPicture() {
  Picture picture = NewPicture("gfx/Pointer2.tga", kPointerSize, kPointerSize);
  {
    Pen pen(picture);
    FillPointer(pen, HandPath, Rgb(255, 255, 255), Rgb(255, 220, 140));
  }
  picture.AddRegion("button pointer", 0, 0, kPointerSize, kPointerSize);
  return picture;
}

Picture PaintPointerShadowPicture() {
  Picture picture = NewPicture("gfx/Pointer_s.tga", kPointerSize, kPointerSize);
  {
    Pen pen(picture);
    cairo_translate(pen, 1, 1);
    ArrowPath(pen);
    cairo_set_source_rgba(pen, 0, 0, 0, 0.85);
    cairo_fill(pen);
  }
  BlurAlpha(picture.surface, 1);
  picture.AddRegion("pointer shadow", 0, 0, kPointerSize, kPointerSize);
  return picture;
}
