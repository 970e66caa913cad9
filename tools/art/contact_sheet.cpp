// The contact sheet: a picture enlarged over a checkerboard, every named
// region outlined in its own colour with its name, for checking by eye.
#include <algorithm>
#include <filesystem>

#include "tools/art/pictures.h"

namespace {

// Cycles through six colours by region index, so the seventh region reuses the first colour.
Colour OutlineColour(size_t index) {
  static const Colour colours[] = {Rgb(255, 40, 40), Rgb(40, 255, 60), Rgb(60, 140, 255),
                                   Rgb(255, 230, 0),  Rgb(255, 60, 255), Rgb(0, 255, 255)};
  return colours[index % std::size(colours)];
}

void PaintCheckerboard(cairo_t* cr, int w, int h) {
  for (int y = 0; y < h; y += 8)
    for (int x = 0; x < w; x += 8) {
      // (x+y)/8 changes parity between neighbouring 8-pixel squares in both directions, which
      // alternates the two greys.
      double grey = ((x + y) / 8) % 2 ? 0.55 : 0.75;
      cairo_set_source_rgb(cr, grey, grey, grey);
      cairo_rectangle(cr, x, y, 8, 8);
      cairo_fill(cr);
    }
}

// The written pixels (matte included) as a surface, so the sheet shows what
// the file holds.
cairo_surface_t* WrittenPixels(const Picture& picture) {
  // The caller owns the returned surface. Going through PixelAt shows the matte and the JPEG
  // flattening exactly as written.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) SetSurfacePixel(out, x, y, PixelAt(picture, x, y));
  return out;
}

}  // namespace

bool WriteContactSheet(const Picture& picture, const std::string& dir) {
  // Smaller pictures are enlarged more: a 64-wide picture becomes 512 wide at 8x, a 320-wide one
  // becomes 960 at 3x, and anything wider is doubled.
  const int scale = picture.width <= 64 ? 8 : picture.width <= 320 ? 3 : 2;
  const int w = picture.width * scale, h = picture.height * scale;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_t* pixels = WrittenPixels(picture);
  {
    Pen pen(sheet);
    PaintCheckerboard(pen, w, h);
    cairo_save(pen);
    cairo_scale(pen, scale, scale);
    cairo_set_source_surface(pen, pixels, 0, 0);
    // Nearest filtering keeps each source pixel a sharp square instead of blurring it.
    cairo_pattern_set_filter(cairo_get_source(pen), CAIRO_FILTER_NEAREST);
    cairo_paint(pen);
    cairo_restore(pen);
    SetFace(pen, Face::SansBold, 10);
    for (size_t i = 0; i < picture.regions.size(); ++i) {
      const NamedRegion& region = picture.regions[i];
      Colour colour = OutlineColour(i);
      // The half-pixel offsets and the minus one put the 1-pixel line on pixel centres, just
      // inside the region's scaled bounds.
      cairo_rectangle(pen, region.x1 * scale + 0.5, region.y1 * scale + 0.5,
                      (region.x2 - region.x1) * scale - 1, (region.y2 - region.y1) * scale - 1);
      SetColour(pen, colour);
      cairo_set_line_width(pen, 1);
      // places that must stay clear: dashed, labelled at their bottom edge
      const bool clear = region.content == NamedRegion::Content::Transparent;
      const double dash[] = {3, 2};
      // A dash count of zero turns dashing off, so only Transparent regions are dashed. Dashing is
      // reset after the stroke so the text outline below is solid.
      cairo_set_dash(pen, dash, clear ? 2 : 0, 0);
      cairo_stroke(pen);
      cairo_set_dash(pen, nullptr, 0, 0);
      double tx = region.x1 * scale + 2;
      double ty = clear ? region.y2 * scale - 3 : region.y1 * scale + 11;
      cairo_move_to(pen, tx, ty);
      cairo_text_path(pen, region.name.c_str());
      cairo_set_source_rgb(pen, 0, 0, 0);
      // A black 2.5-wide stroke under the coloured fill keeps names readable over any artwork.
      cairo_set_line_width(pen, 2.5);
      cairo_stroke_preserve(pen);
      SetColour(pen, colour);
      cairo_fill(pen);
    }
  }
  std::string name = picture.file;
  // Slashes become underscores, so "gfx/font2.jpg" is written as gfx_font2.jpg.png in one flat
  // directory.
  std::replace(name.begin(), name.end(), '/', '_');
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  const std::string path = (std::filesystem::path(dir) / (name + ".png")).string();
  bool written = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
  // Both surfaces are destroyed whether or not the PNG was written.
  cairo_surface_destroy(pixels);
  cairo_surface_destroy(sheet);
  return written;
}
