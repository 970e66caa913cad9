/*
 * Backs the picture generator's canvas. Each Picture owns a cairo ARGB32 artwork surface and,
 * optionally, a matte surface of what lies behind it on screen; the destructor releases both, and
 * the move operations hand them over. Painters draw through Pen contexts and the drawing helpers
 * below, and MatteRect fills the matte. PixelAt turns premultiplied cairo pixels into the straight
 * bytes to be written: for TGA it composites the artwork over an opaque matte, and for JPEG it
 * flattens over black. SavePicture walks every pixel through PixelAt and writes either a top-down
 * TGA or a JPEG.
 */
#include "tools/art/canvas.h"

#include "game/layout/screen_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <stb_image_write.h>

#include "tools/art/palette.h"

namespace {

// Rounds to the nearest integer and clamps to 0..255, so unpremultiplying or blending never wraps
// a byte: 255.6 becomes 255 and -0.4 becomes 0.
uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Rows start stride bytes apart, which may be more than width*4, so the offset uses the surface's
// stride. Each uint32 is one ARGB32 pixel in native byte order.
uint32_t* Row(cairo_surface_t* surface, int y) {
  unsigned char* data = cairo_image_surface_get_data(surface);
  return reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(surface));
}

// An uncompressed 32-bit TGA with straight alpha, rows from the top (every
// reader handles this order; some misread bottom-up files with alpha).
bool WriteTga(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  // An 18-byte header followed by four bytes per pixel. Header bytes that are not set stay zero
  // (no ID field, no colour map, origin 0,0).
  std::vector<unsigned char> bytes(18 + rgba.size());
  bytes[2] = 2;  // uncompressed true colour
  // Width and height are stored as little-endian 16-bit values, so each is capped at 65535. For
  // example, width 640 stores 0x80 and then 0x02.
  bytes[12] = width & 0xff;
  bytes[13] = width >> 8;
  bytes[14] = height & 0xff;
  bytes[15] = height >> 8;
  bytes[16] = 32;
  bytes[17] = 0x28;  // 8 alpha bits, top-left origin
  // rgba arrives as R,G,B,A for each pixel, and TGA true colour wants B,G,R,A, so red and blue
  // swap places.
  for (size_t i = 0; i < rgba.size(); i += 4) {
    bytes[18 + i] = rgba[i + 2];  // stored as BGRA
    bytes[18 + i + 1] = rgba[i + 1];
    bytes[18 + i + 2] = rgba[i];
    bytes[18 + i + 3] = rgba[i + 3];
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // fclose is still attempted after a short write, and either failure makes the result false.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// Compares only when the text is at least as long as the suffix, since otherwise the size
// subtraction would wrap around.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

Picture::~Picture() {
  if (surface) cairo_surface_destroy(surface);
  if (matte) cairo_surface_destroy(matte);
}

// Takes both surfaces and nulls them in other, so the moved-from destructor destroys nothing and
// no surface is freed twice.
Picture::Picture(Picture&& other) noexcept
    : file(std::move(other.file)),
      width(other.width),
      height(other.height),
      surface(std::exchange(other.surface, nullptr)),
      matte(std::exchange(other.matte, nullptr)),
      regions(std::move(other.regions)) {}

// The self check stops a self-move from destroying the surfaces it would keep. The current
// surfaces are freed before the other picture's are taken.
Picture& Picture::operator=(Picture&& other) noexcept {
  if (this != &other) {
    if (surface) cairo_surface_destroy(surface);
    if (matte) cairo_surface_destroy(matte);
    file = std::move(other.file);
    width = other.width;
    height = other.height;
    surface = std::exchange(other.surface, nullptr);
    matte = std::exchange(other.matte, nullptr);
    regions = std::move(other.regions);
  }
  return *this;
}

// The suffix alone picks the format. Any file not ending in ".tga" (case-sensitive) is written as
// JPEG.
bool Picture::IsTga() const { return EndsWith(file, ".tga"); }

void Picture::AddRegion(std::string name, int x1, int y1, int x2, int y2,
                        NamedRegion::Content content) {
  regions.push_back(NamedRegion{std::move(name), x1, y1, x2, y2, content});
}

// Adds only layout rectangles whose file equals this picture's file exactly, all as Content::Art,
// so file must be set first.
void Picture::AddLayoutRegions() {
  for (const Layout::NamedRect& region : Layout::DrawnRegions()) {
    if (region.file != file) continue;
    AddRegion(region.name, region.rect.x1, region.rect.y1, region.rect.x2, region.rect.y2);
  }
}

Picture NewPicture(std::string file, int width, int height) {
  Picture picture;
  picture.file = std::move(file);
  picture.width = width;
  picture.height = height;
  // The matte stays null here; only MatteRect creates it.
  picture.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  return picture;  // cairo clears new image surfaces to transparent
}

// Does no bounds check, and the caller must flush the surface first. Each channel is divided back
// by alpha: premultiplied red 64 at alpha 128 gives 64*255/128 = 127.5, which rounds to 128.
Rgba SurfacePixel(cairo_surface_t* surface, int x, int y) {
  uint32_t p = Row(surface, y)[x];
  Rgba out;
  out.a = static_cast<uint8_t>(p >> 24);
  // A fully transparent pixel has no recoverable colour, so it returns all zeros instead of
  // dividing by zero.
  if (out.a == 0) return out;
  auto unpremultiply = [&](uint32_t c) { return Channel(c * 255.0 / out.a); };
  out.r = unpremultiply((p >> 16) & 0xff);
  out.g = unpremultiply((p >> 8) & 0xff);
  out.b = unpremultiply(p & 0xff);
  return out;
}

void SetSurfacePixel(cairo_surface_t* surface, int x, int y, Rgba pixel) {
  // Scales each channel by alpha/255: red 200 at alpha 128 stores 200*128/255 ≈ 100.4, which
  // rounds to 100.
  auto premultiply = [&](uint8_t c) { return static_cast<uint32_t>(Channel(c * pixel.a / 255.0)); };
  Row(surface, y)[x] = (static_cast<uint32_t>(pixel.a) << 24) | (premultiply(pixel.r) << 16) |
                       (premultiply(pixel.g) << 8) | premultiply(pixel.b);
  // Marks just this pixel as changed, so cairo does not keep a stale cached copy for its next use
  // of the surface.
  cairo_surface_mark_dirty_rectangle(surface, x, y, 1, 1);
}

// Flushes first so any pending cairo drawing is in pixel memory before it is read.
Rgba PixelAt(const Picture& picture, int x, int y) {
  cairo_surface_flush(picture.surface);
  Rgba art = SurfacePixel(picture.surface, x, y);
  if (!picture.IsTga()) {
    // JPEG: no alpha, the premultiplied colour is the colour over black
    double k = art.a / 255.0;
    // For example, straight red 200 at alpha 128 gives 200*0.502 ≈ 100, and alpha is forced to
    // 255.
    return Rgba{Channel(art.r * k), Channel(art.g * k), Channel(art.b * k), 255};
  }
  // Only TGA pictures reach the matte, since JPEG returned above.
  if (picture.matte) {
    cairo_surface_flush(picture.matte);
    Rgba behind = SurfacePixel(picture.matte, x, y);
    // Blends only where the matte is opaque and the art is not. Art red 255 at alpha 64 over matte
    // red 0 gives about 64, with alpha kept at 64. Matte pixels never set are transparent, so art
    // there passes through unchanged.
    if (behind.a == 255 && art.a < 255) {
      double k = art.a / 255.0;
      return Rgba{Channel(art.r * k + behind.r * (1 - k)), Channel(art.g * k + behind.g * (1 - k)),
                  Channel(art.b * k + behind.b * (1 - k)), art.a};
    }
  }
  return art;
}

// Creates the matte on first use at the picture's size. It starts fully transparent, so pixels
// never matted stay out of PixelAt's blend.
void MatteRect(Picture& picture, int x1, int y1, int x2, int y2,
               const std::function<Rgba(int x, int y)>& behind) {
  if (!picture.matte) {
    picture.matte = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
  }
  // Flushes before writing raw pixels, as cairo expects before direct memory access.
  cairo_surface_flush(picture.matte);
  // Clips the rectangle to the picture, with right and bottom exclusive. An empty rectangle, or
  // one outside the picture, writes nothing.
  for (int y = std::max(0, y1); y < std::min(y2, picture.height); ++y) {
    for (int x = std::max(0, x1); x < std::min(x2, picture.width); ++x) {
      Rgba colour = behind(x, y);
      // Alpha is forced to 255 because PixelAt blends only over fully opaque matte pixels.
      colour.a = 255;
      SetSurfacePixel(picture.matte, x, y, colour);
    }
  }
}

// The directory error is ignored here; a missing directory then shows up as a failed write.
bool SavePicture(const Picture& picture, const std::string& installDir) {
  std::filesystem::path path = std::filesystem::path(installDir) / picture.file;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  const bool tga = picture.IsTga();
  const int channels = tga ? 4 : 3;
  // Computes width*height in size_t, so large sizes are not multiplied in int.
  std::vector<unsigned char> pixels(static_cast<size_t>(picture.width) * picture.height * channels);
  size_t i = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      Rgba p = PixelAt(picture, x, y);
      pixels[i++] = p.r;
      pixels[i++] = p.g;
      pixels[i++] = p.b;
      if (tga) pixels[i++] = p.a;
    }
  }
  const std::string name = path.string();
  if (tga) return WriteTga(name, picture.width, picture.height, pixels);
  // quality above 90 keeps full-resolution colour, needed where regions touch
  return stbi_write_jpg(name.c_str(), picture.width, picture.height, 3, pixels.data(), 97) != 0;
}

// ---- drawing helpers ----

Colour Rgb(int r, int g, int b, double a) { return Colour{r / 255.0, g / 255.0, b / 255.0, a}; }

// Interpolates all four components linearly, alpha included. A t outside 0..1 extrapolates, since
// nothing clamps it.
Colour Mix(Colour a, Colour b, double t) {
  return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
}

// Uses the colour's own alpha for white, so only the colour moves and the opacity is unchanged.
Colour Lighter(Colour c, double amount) {
  Colour white{1, 1, 1, c.a};
  return Mix(c, white, amount);
}

Colour Darker(Colour c, double amount) {
  Colour black{0, 0, 0, c.a};
  return Mix(c, black, amount);
}

void SetColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Caps the radius at half the smaller side so opposite corner arcs never overlap. The new sub-path
// prevents a line from any earlier current point, and the corners are traced clockwise from the
// top right.
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
  radius = std::min({radius, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void FillVerticalGradient(cairo_t* cr, double y1, double y2, Colour top, Colour bottom,
                          bool preserve) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y1, 0, y2);
  cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, gradient);
  // With preserve, the path stays for a following stroke; the menu glyph and speed bar painters
  // rely on this.
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(gradient);
}

void FillRadialGradient(cairo_t* cr, double cx, double cy, double radius, Colour inner,
                        Colour outer, bool preserve) {
  cairo_pattern_t* gradient = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(gradient, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(gradient, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, gradient);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(gradient);
}

// The default is bold DejaVu Sans, and each case changes only the family or the weight. Grey
// antialiasing and slight hinting are set on every call, replacing any earlier font options on the
// context.
void SetFace(cairo_t* cr, Face face, double size) {
  const char* family = "DejaVu Sans";
  cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_BOLD;
  switch (face) {
    case Face::Sans: weight = CAIRO_FONT_WEIGHT_NORMAL; break;
    case Face::SansBold: break;
    case Face::SansCondensedBold: family = "DejaVu Sans Condensed"; break;
    case Face::SerifBold: family = "DejaVu Serif"; break;
  }
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, weight);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// Returns the width of the ink, not the advance, so side bearings are not included.
double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.width;
}

namespace {
// Places the ink, not the advance box, on cx. With ink width 40 and x_bearing 2, cx 100 gives a
// pen start of 100-20-2 = 78, so the ink spans 80..120.
double InkLeft(cairo_t* cr, const std::string& text, double cx) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return cx - extents.width / 2 - extents.x_bearing;
}
}  // namespace

void TextCentred(cairo_t* cr, const std::string& text, double cx, double baselineY, Colour fill) {
  cairo_move_to(cr, InkLeft(cr, text, cx), baselineY);
  SetColour(cr, fill);
  cairo_show_text(cr, text.c_str());
  // Clears the path so the text's current point does not join the caller's next path.
  cairo_new_path(cr);
}

void LabelCentred(cairo_t* cr, const std::string& text, double cx, double baselineY,
                  Colour fill, Colour outline, double outlineWidth) {
  // Measured with the current font before save, so the outline and the position use the same size.
  double left = InkLeft(cr, text, cx);
  cairo_save(cr);
  cairo_move_to(cr, left, baselineY);
  cairo_text_path(cr, text.c_str());
  SetColour(cr, outline);
  cairo_set_line_width(cr, outlineWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Strokes first and keeps the path, so the fill covers the inner half of the stroke and only the
  // outer half shows as an outline.
  cairo_stroke_preserve(cr);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  // The gradient runs from 80% of the ascent above the baseline down to the baseline. Ink higher
  // than that takes the lighter end colour.
  FillVerticalGradient(cr, baselineY - font.ascent * 0.8, baselineY, Lighter(fill, 0.45), fill);
  cairo_restore(cr);
}

// Copies through a temporary surface, so overlapping source and destination rectangles still read
// the original pixels.
void CopyRect(Picture& picture, int sx1, int sy1, int sx2, int sy2, int dx, int dy) {
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sx2 - sx1, sy2 - sy1);
  {
    Pen pen(copy);
    cairo_set_source_surface(pen, picture.surface, -sx1, -sy1);
    // SOURCE replaces pixels, alpha included, instead of compositing over them.
    cairo_set_operator(pen, CAIRO_OPERATOR_SOURCE);
    cairo_paint(pen);
  }
  Pen pen(picture);
  cairo_rectangle(pen, dx, dy, sx2 - sx1, sy2 - sy1);
  cairo_set_source_surface(pen, copy, dx, dy);
  cairo_set_operator(pen, CAIRO_OPERATOR_SOURCE);
  cairo_fill(pen);
  cairo_surface_destroy(copy);
}

void ClearRect(Picture& picture, int x1, int y1, int x2, int y2) {
  Pen pen(picture);
  // CLEAR sets every covered pixel to zero, both colour and alpha.
  cairo_set_operator(pen, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(pen, x1, y1, x2 - x1, y2 - y1);
  cairo_fill(pen);
}

// The first rectangle sets the clip and the second is the path that gets filled. The stars are
// drawn after restore, under their own clip.
void PaintNightSky(cairo_t* cr, double x, double y, double w, double h, unsigned seed) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_rectangle(cr, x, y, w, h);
  FillVerticalGradient(cr, y, y + h, palette::kSkyTop, palette::kSkyBottom);
  cairo_restore(cr);
  PaintStars(cr, x, y, w, h, seed);
}

void PaintStars(cairo_t* cr, double x, double y, double w, double h, unsigned seed) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // a small deterministic generator keeps every build's pictures identical
  unsigned state = seed * 2654435761u + 12345u;
  auto next = [&]() {
    // A linear congruential step; the top 24 of the 32 bits become a value in [0,1).
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / static_cast<double>(1u << 24);
  };
  // About one star per 900 square pixels, so a 300 by 180 sky gets 60.
  int stars = static_cast<int>(w * h / 900);
  for (int i = 0; i < stars; ++i) {
    // Each star takes four numbers in a fixed order, so reordering these lines changes every star.
    double sx = x + next() * w, sy = y + next() * h, size = 0.4 + next() * 1.1;
    double glow = 0.25 + next() * 0.6;
    // The disc and the radial gradient share the radius size*2.2, so the glow fades to nothing
    // exactly at the disc's edge.
    cairo_arc(cr, sx, sy, size * 2.2, 0, 2 * M_PI);
    FillRadialGradient(cr, sx, sy, size * 2.2, Colour{1, 0.95, 0.85, glow}, Colour{1, 0.95, 0.85, 0});
  }
  cairo_restore(cr);
}
