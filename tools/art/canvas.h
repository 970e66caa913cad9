// The painting surface of the picture generator: a named picture with its
// regions, a few drawing helpers shared by every painter, and the writers.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A rectangle the game draws from a picture; right and bottom are exclusive.
struct NamedRegion {
  enum class Content { Art, Transparent, Any };
  std::string name;  // e.g. "ball 3", "glyph 'A'", "mode block time attack"
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Content content = Content::Art;  // what the tests check the region holds
};

// One straight (not premultiplied) pixel as it is written to the file.
struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A colour in 0..1 components.
struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};

// One picture of the installation. `surface` holds the artwork (cairo ARGB32,
// premultiplied). `matte`, when present, holds what lies behind the picture on
// screen where it is drawn without blending: wherever the matte is opaque, the
// written colour is the artwork composited over it while the alpha stays the
// artwork's, so an opaque draw of a "transparent" pixel shows the background.
struct Picture {
  std::string file;  // installation name with '/', e.g. "gfx/font2.jpg"
  int width = 0, height = 0;
  cairo_surface_t* surface = nullptr;
  cairo_surface_t* matte = nullptr;
  std::vector<NamedRegion> regions;  // every region the game draws from it

  Picture() = default;
  ~Picture();
  Picture(Picture&& other) noexcept;
  Picture& operator=(Picture&& other) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool IsTga() const;  // written as 32-bit TGA with alpha, else as JPEG
  void AddRegion(std::string name, int x1, int y1, int x2, int y2,
                 NamedRegion::Content content = NamedRegion::Content::Art);
  // Every region the game's layout draws from this picture.
  void AddLayoutRegions();
};

// A fully transparent picture of the given size.
Picture NewPicture(std::string file, int width, int height);

// A cairo context on the picture's artwork, destroyed with the pen.
class Pen {
 public:
  explicit Pen(cairo_surface_t* surface) : cr_(cairo_create(surface)) {}
  explicit Pen(Picture& picture) : Pen(picture.surface) {}
  ~Pen() { cairo_destroy(cr_); }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  operator cairo_t*() const { return cr_; }

 private:
  cairo_t* cr_;
};

// The pixel as written: straight alpha, matte applied; a JPEG is flattened
// over black since it has no alpha.
Rgba PixelAt(const Picture& picture, int x, int y);
// The straight-alpha pixel of a cairo surface, without matte.
Rgba SurfacePixel(cairo_surface_t* surface, int x, int y);
void SetSurfacePixel(cairo_surface_t* surface, int x, int y, Rgba pixel);

// Fills the matte over a rectangle with what `behind(x, y)` says lies behind
// picture pixel (x, y) on screen.
void MatteRect(Picture& picture, int x1, int y1, int x2, int y2,
               const std::function<Rgba(int x, int y)>& behind);

// Writes the picture under installDir/file: ".tga" as 32-bit TGA with straight
// alpha, anything else as an opaque JPEG of high quality. False on failure.
bool SavePicture(const Picture& picture, const std::string& installDir);

// ---- drawing helpers ----
Colour Rgb(int r, int g, int b, double a = 1.0);
Colour Mix(Colour a, Colour b, double t);            // t = 0 gives a
Colour Lighter(Colour c, double amount);              // towards white
Colour Darker(Colour c, double amount);               // towards black
void SetColour(cairo_t* cr, Colour c);
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
// Fills the current path with a vertical gradient from top to bottom of the box.
void FillVerticalGradient(cairo_t* cr, double y1, double y2, Colour top, Colour bottom,
                          bool preserve = false);
// Fills the current path with a radial gradient from centre outwards.
void FillRadialGradient(cairo_t* cr, double cx, double cy, double radius, Colour inner,
                        Colour outer, bool preserve = false);

enum class Face { Sans, SansBold, SansCondensedBold, SerifBold };
void SetFace(cairo_t* cr, Face face, double size);
double TextWidth(cairo_t* cr, const std::string& text);
// Text whose ink is centred on cx, its baseline at baselineY.
void TextCentred(cairo_t* cr, const std::string& text, double cx, double baselineY,
                 Colour fill);
// The same, with a soft dark outline and a lighter top for a polished label.
void LabelCentred(cairo_t* cr, const std::string& text, double cx, double baselineY,
                  Colour fill, Colour outline, double outlineWidth);

// Copies a rectangle of the artwork to another place in the same picture.
void CopyRect(Picture& picture, int sx1, int sy1, int sx2, int sy2, int dx, int dy);
// Clears a rectangle of the artwork to fully transparent.
void ClearRect(Picture& picture, int x1, int y1, int x2, int y2);
// A night-sky backdrop: vertical gradient plus scattered faint stars.
void PaintNightSky(cairo_t* cr, double x, double y, double w, double h, unsigned seed);
// Just the stars, over what is already there.
void PaintStars(cairo_t* cr, double x, double y, double w, double h, unsigned seed);
