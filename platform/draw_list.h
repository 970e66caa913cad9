// A frame as a list of draws. The kit records what a frame draws instead of
// drawing it at once, and renders the list when the frame is shown: a frame
// whose list equals the one on the screen needs no work at all, and one that
// differs needs only the pixels its changed draws can reach.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <memory>
#include <utility>
#include <vector>

namespace kit {

// A picture's pixels for frames composed with pixman (pixman_picture.h, on
// the desktop only). Pixman's own files make them and hand the deleter with
// each, so that the kit's shared files, which the browser builds without
// pixman, hold and drop them without knowing pixman.
struct PixmanPicture;
struct PixmanPictureDeleter {
  void (*destroy)(PixmanPicture* picture) = nullptr;
  void operator()(PixmanPicture* picture) const { destroy(picture); }
};

// A picture's texture, or its pixels for frames composed with pixman.
// Shared between the picture and the kept lists of shown frames, so a frame
// can be rendered again (for a grab or an expose) after the picture that
// drew in it was released.
struct PictureTexture {
  GLuint name = 0;
  // The context the texture belongs to: a texture outlived by its window is
  // gone with it, and its number may name another picture in a later window.
  // Null for pixman pictures, which belong to no window.
  SDL_GLContext context = nullptr;
  std::unique_ptr<PixmanPicture, PixmanPictureDeleter> pixels;

  PictureTexture(GLuint name, SDL_GLContext context) : name(name), context(context) {}
  explicit PictureTexture(std::unique_ptr<PixmanPicture, PixmanPictureDeleter> pixels)
      : pixels(std::move(pixels)) {}
  ~PictureTexture();
  PictureTexture(const PictureTexture&) = delete;
  PictureTexture& operator=(const PictureTexture&) = delete;
};

// The view in force for a draw: KDisplay::SetView's orthographic screen view
// turned by angle degrees and scaled by zoom about the screen centre, then
// moved by (dx, dy) screen pixels (y downwards).
struct DrawView {
  float dx = 0, dy = 0, angle = 0, zoom = 1;
  bool operator==(const DrawView&) const = default;
  // No turn and no scale: the view only moves things.
  bool Flat() const { return angle == 0 && zoom == 1; }
};

// An effect draw's own placement on top of the view: moved to (x, y) in GL
// coordinates, turned by angle degrees and scaled by zoom.
struct DrawTurn {
  float x = 0, y = 0, angle = 0, zoom = 1;
  bool operator==(const DrawTurn&) const = default;
};

// One record of a frame: a clear of the whole frame, or a quad.
struct DrawCommand {
  enum class Kind : unsigned char { Clear, Quad };
  Kind kind = Kind::Quad;
  bool blended = false;
  bool turned = false;  // placed by `turn` (otherwise the corners are final)
  std::shared_ptr<const PictureTexture> texture;  // null: an untextured fill
  float colour[4] = {1, 1, 1, 1};  // the quad's colour, or the clear colour
  DrawView view;
  DrawTurn turn;
  // Left, top, right and bottom edge in GL coordinates (y upwards), and the
  // texture coordinates at those edges.
  float corners[4] = {};
  float source[4] = {};

  bool operator==(const DrawCommand&) const = default;
};

using DrawList = std::vector<DrawCommand>;

// A rectangle of logical pixels, y downwards, right and bottom exclusive.
struct PixelBox {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const PixelBox&) const = default;
  bool Empty() const { return x2 <= x1 || y2 <= y1; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x2 - x1) * (y2 - y1); }
  bool Contains(const PixelBox& other) const {
    return other.x1 >= x1 && other.y1 >= y1 && other.x2 <= x2 && other.y2 <= y2;
  }
  bool Meets(const PixelBox& other) const {
    return other.x1 < x2 && x1 < other.x2 && other.y1 < y2 && y1 < other.y2;
  }
};

// The smallest box holding both.
PixelBox Union(const PixelBox& a, const PixelBox& b);

// A 2D affine map of GL coordinates: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Affine Then(const Affine& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
  }
  void Apply(double x, double y, double& outX, double& outY) const {
    outX = a * x + c * y + e;
    outY = b * x + d * y + f;
  }
};

// Where a quad's corners go on a width x height screen, in GL coordinates:
// the view and the draw's own turn, as the renderers apply them.
Affine Placement(const DrawCommand& command, int width, int height);

// The logical pixels a command can change on a width x height screen: exact
// for quads that are only moved by whole pixels, a pixel wider on every side
// for turned or scaled ones (the renderer rounds its own way).
PixelBox CommandBounds(const DrawCommand& command, int width, int height);

// Whether the command lands on whole pixels, neither turned nor scaled: then
// it gives the same pixels drawn into a texture and into a window. (Drivers
// may rasterise the two differently, software ones keep them upside down to
// each other; turned or scaled draws can then differ in the odd pixel whose
// sample falls on the very edge of a texel.)
bool PlacedOnWholePixels(const DrawCommand& command);

// Whether the command replaces every pixel of the screen whatever was there,
// so that nothing drawn before it shows.
bool CoversScreen(const DrawCommand& command, int width, int height);

// The areas whose pixels may differ between the pictures of two complete
// lists, at most a few boxes; none when the lists are equal.
std::vector<PixelBox> ChangedAreas(const DrawList& before, const DrawList& after, int width, int height);

// `base` with `over` drawn on top, leaving out what `over` hides: the draws
// of `base` that lie wholly under one opaque, unturned quad of `over`.
DrawList DrawnOver(const DrawList& base, const DrawList& over, int width, int height);

}  // namespace kit
