#include "tools/art/icon.h"

#include <cmath>
#include <filesystem>

#include "tools/art/balls.h"
#include "tools/art/palette.h"

namespace {

// Ball colours of the three rows; the middle row is the line of three.
constexpr int kRows[3][3] = {{2, 4, 3}, {1, 1, 1}, {6, 5, 7}};
// Below this size the balls lose their marks and gloss.
constexpr int kDetailedFrom = 32;

// A plain shaded disc, lit from the upper left, for the small sizes.
void PaintSmallBall(cairo_t* cr, double cx, double cy, double radius, int colour) {
  const Colour body = BallColour(colour);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_pattern_t* shade = cairo_pattern_create_radial(cx - radius * 0.4, cy - radius * 0.4, 0,
                                                       cx, cy, radius * 1.1);
  const Colour lit = Lighter(body, 0.45), rim = Darker(body, 0.3);
  cairo_pattern_add_color_stop_rgb(shade, 0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.6, body.r, body.g, body.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, rim.r, rim.g, rim.b);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

void PaintIcon(cairo_t* cr, int size) {
  const double s = size;
  const double rim = std::max(1.0, s / 24);
  const double inset = rim / 2;
  const double side = s - 2 * inset;
  // The board: a rounded plate of the panels' purple with a gold rim.
  RoundedRectPath(cr, inset, inset, side, side, side * 0.18);
  FillVerticalGradient(cr, inset, inset + side, palette::kPanelTop, palette::kPanelBottom, true);
  SetColour(cr, palette::kGold);
  cairo_set_line_width(cr, rim);
  cairo_stroke(cr);

  // An eighth of the icon around the balls puts their centres on whole
  // pixels at 16, 24, 32 and 48 pixels, so the small sizes stay crisp.
  const double pad = s / 8;
  const double cell = (s - 2 * pad) / 3;
  const bool detailed = size >= kDetailedFrom;
  const double radius = cell * (detailed ? 0.47 : 0.44);
  // A glow behind the line of three tells it apart from the other rows; at
  // the small sizes it would only blur the balls together.
  if (detailed) {
    RoundedRectPath(cr, pad - cell * 0.02, pad + cell * 0.98, cell * 3.04, cell * 1.04, cell * 0.5);
    SetColour(cr, Colour{palette::kGlow.r, palette::kGlow.g, palette::kGlow.b, 0.45});
    cairo_fill(cr);
  }
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const double cx = pad + cell * (column + 0.5), cy = pad + cell * (row + 0.5);
      if (detailed) {
        PaintBall(cr, cx, cy, radius, kRows[row][column]);
      } else {
        PaintSmallBall(cr, cx, cy, radius, kRows[row][column]);
      }
    }
  }
}

}  // namespace

Picture PaintIconPicture(const std::string& file, int size) {
  Picture picture = NewPicture(file, size, size);
  Pen pen(picture);
  PaintIcon(pen, size);
  return picture;
}

Picture PaintWindowIconPicture() { return PaintIconPicture("gfx/icon.tga", kWindowIconSize); }

bool WriteThemeIcons(const std::string& dir, const std::string& name) {
  for (int size : kIconSizes) {
    const std::filesystem::path folder =
        std::filesystem::path(dir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    const Picture icon = PaintIconPicture(name + ".png", size);
    if (cairo_surface_write_to_png(icon.surface, (folder / (name + ".png")).c_str()) !=
        CAIRO_STATUS_SUCCESS) {
      return false;
    }
  }
  return true;
}
