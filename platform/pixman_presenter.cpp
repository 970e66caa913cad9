/*
 * Implements the pixman presenter. Start binds a window and takes its SDL surface; Show draws each
 * frame's changed areas into the logical frame and sends them to the window; the picture methods
 * build pixman pictures and grabs. TakeSurface chooses between drawing straight into the surface
 * and drawing into a separate logical image that is scaled onto it between black bars. It runs
 * again when Show finds a resize or no surface image. The flags set by WindowExposed and
 * WindowResized are consumed by the next Show. KeepBottomRun keeps an image of the frame's leading
 * commands, which RenderAreas copies instead of redrawing.
 */
#include "platform/pixman_presenter.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "platform/pixman_picture.h"
#include "platform/pixman_renderer.h"

namespace kit {

namespace {

struct SurfaceFormat {
  Uint32 sdl;
  pixman_format_code_t pixman;
};

// The window surfaces SDL makes (the X visual's format) that pixman draws into.
constexpr SurfaceFormat kSurfaceFormats[] = {
    {SDL_PIXELFORMAT_RGB888, PIXMAN_x8r8g8b8}, {SDL_PIXELFORMAT_ARGB8888, PIXMAN_a8r8g8b8},
    {SDL_PIXELFORMAT_BGR888, PIXMAN_x8b8g8r8}, {SDL_PIXELFORMAT_ABGR8888, PIXMAN_a8b8g8r8},
    {SDL_PIXELFORMAT_RGB565, PIXMAN_r5g6b5},   {SDL_PIXELFORMAT_BGR565, PIXMAN_b5g6r5},
};

// Only the listed formats are accepted; any other makes TakeSurface fail.
bool PixmanFormatOf(Uint32 sdlFormat, pixman_format_code_t& format) {
  for (const SurfaceFormat& known : kSurfaceFormats)
    if (known.sdl == sdlFormat) {
      format = known.pixman;
      return true;
    }
  return false;
}

// The pointer is cleared too, so a second call on the same pointer does nothing.
void Unref(pixman_image_t*& image) {
  if (image) pixman_image_unref(image);
  image = nullptr;
}

void FillBlack(pixman_image_t* image, int x1, int y1, int x2, int y2) {
  // Empty boxes are skipped, such as the top bar when the picture fills the window's height.
  if (x2 <= x1 || y2 <= y1) return;
  const pixman_color_t black{0, 0, 0, 0xFFFF};
  const pixman_box32_t box{x1, y1, x2, y2};
  pixman_image_fill_boxes(PIXMAN_OP_SRC, image, &black, 1, &box);
}

}  // namespace

void PrepareWindowSurfaces() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

bool PixmanPresenter::Start(SDL_Window* window, int width, int height) {
  // Stopping first drops any images tied to a previous window, so Start can be called again.
  Stop();
  window_ = window;
  width_ = width;
  height_ = height;
  bottomRun_.Reset();
  if (TakeSurface()) return true;
  // On failure Stop clears window_, so Show does nothing until a later Start succeeds.
  Stop();
  return false;
}

void PixmanPresenter::DropImages() {
  Unref(scaleSource_);
  Unref(frame_);
  Unref(windowImage_);
}

void PixmanPresenter::Stop() {
  DropImages();
  Unref(bottomImage_);
  bottomRun_.Reset();
  window_ = nullptr;
  frameHoldsShown_ = false;
  sendWhole_ = true;
  exposed_ = resized_ = false;
}

// The window's surface, new after every change of size: direct where it
// has the logical size and 32-bit pixels, scaled otherwise.
bool PixmanPresenter::TakeSurface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  pixman_format_code_t format = PIXMAN_x8r8g8b8;
  if (!surface || !PixmanFormatOf(surface->format->format, format) || surface->pitch % 4 != 0) return false;
  // Read before the images are dropped: a scaled frame_ is a separate image that outlives the
  // surface and still holds the frame shown.
  const bool wasScaled = frame_ && !direct_;
  Unref(scaleSource_);
  Unref(windowImage_);
  windowImage_ = pixman_image_create_bits(format, surface->w, surface->h,
                                          static_cast<uint32_t*>(surface->pixels), surface->pitch);
  if (!windowImage_) return false;
  windowWidth_ = surface->w;
  windowHeight_ = surface->h;
  sendWhole_ = true;
  const bool thirtyTwoBits = format == PIXMAN_x8r8g8b8 || format == PIXMAN_a8r8g8b8;
  // Example: a 640x480 logical frame in a 640x480 window whose surface is RGB888 is direct; the
  // same window with RGB565, or any 1280x960 window, is scaled.
  direct_ = surface->w == width_ && surface->h == height_ && thirtyTwoBits;
  if (direct_) {
    // A new surface holds nothing of the frame.
    Unref(frame_);
    // frame_ takes its own reference to the surface image, so unreffing frame_ and windowImage_
    // each drop one.
    frame_ = pixman_image_ref(windowImage_);
    frameHoldsShown_ = false;
    return true;
  }
  // The logical frame apart still holds the frame shown, if there was one.
  if (!wasScaled) {
    Unref(frame_);
    frame_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, width_, height_, nullptr, 0);
    frameHoldsShown_ = false;
  }
  // A second image over frame_'s pixels carries the scaling transform and filter, so frame_ itself
  // stays untransformed for drawing.
  scaleSource_ =
      frame_ ? pixman_image_create_bits(PIXMAN_x8r8g8b8, width_, height_, pixman_image_get_data(frame_),
                                        pixman_image_get_stride(frame_))
             : nullptr;
  if (!scaleSource_) return false;
  picture_ = FitPicture(width_, height_, windowWidth_, windowHeight_);
  if (picture_.width <= 0 || picture_.height <= 0) return false;
  // These factors map window pixels back to logical ones. Example: 640x480 fitted to 1920x1080 is
  // 1440x1080 at x 240, so both factors are 640/1440, about 0.444.
  const double scaleX = static_cast<double>(width_) / picture_.width;
  const double scaleY = static_cast<double>(height_) / picture_.height;
  const bool oneToOne = picture_.width == width_ && picture_.height == height_;
  // Window pixel (x, y) shows logical point ((x - left) * scaleX, ...); at
  // its own size the picture is a plain copy.
  pixman_transform_t transform;
  pixman_transform_init_identity(&transform);
  transform.matrix[0][0] = pixman_double_to_fixed(scaleX);
  transform.matrix[1][1] = pixman_double_to_fixed(scaleY);
  transform.matrix[0][2] = pixman_double_to_fixed(-picture_.x * scaleX);
  transform.matrix[1][2] = pixman_double_to_fixed(-picture_.y * scaleY);
  pixman_image_set_transform(scaleSource_, &transform);
  pixman_image_set_filter(scaleSource_, oneToOne ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr,
                          0);
  // Samples past the picture's edge repeat its edge, as OpenGL's clamp does.
  pixman_image_set_repeat(scaleSource_, PIXMAN_REPEAT_PAD);
  // The bars: above, below, left and right of the picture.
  const int right = picture_.x + picture_.width;
  const int bottom = picture_.y + picture_.height;
  // The bars are drawn only here. Later frames composite only inside the picture, because
  // ScaleOnto clamps to it.
  FillBlack(windowImage_, 0, 0, windowWidth_, picture_.y);
  FillBlack(windowImage_, 0, bottom, windowWidth_, windowHeight_);
  FillBlack(windowImage_, 0, picture_.y, picture_.x, bottom);
  FillBlack(windowImage_, right, picture_.y, windowWidth_, bottom);
  return true;
}

void PixmanPresenter::Show(const DrawList& before, const DrawList& frame) {
  if (!window_) return;
  // A missing surface image also leads here, after a failure in an earlier TakeSurface dropped the
  // images.
  if (resized_ || !windowImage_) {
    resized_ = false;
    if (!TakeSurface()) {
      // Dropping the images leaves windowImage_ null, so the next Show tries TakeSurface again.
      DropImages();
      return;
    }
  }
  const PixelBox whole{0, 0, width_, height_};
  const std::vector<PixelBox> areas =
      frameHoldsShown_ ? ChangedAreas(before, frame, width_, height_) : std::vector<PixelBox>{whole};
  const bool sendWhole = sendWhole_ || exposed_;
  // With nothing changed and nothing to resend, the frame is neither drawn nor sent.
  if (areas.empty() && !sendWhole) return;
  RenderAreas(frame, areas);
  frameHoldsShown_ = true;
  if (direct_) {
    if (sendWhole) {
      SDL_UpdateWindowSurface(window_);
    } else {
      std::vector<SDL_Rect> rects;
      for (const PixelBox& area : areas)
        rects.push_back({area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1});
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
  } else {
    // After a new surface (sendWhole_), the whole frame is scaled on. An exposure alone rescales
    // only the changed areas, since the surface still holds the rest, but then sends the whole
    // surface.
    const std::vector<SDL_Rect> rects = ScaleOnto(sendWhole_ ? std::vector<PixelBox>{whole} : areas);
    if (sendWhole) {
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
  }
  sendWhole_ = exposed_ = false;
  // The bottom image is updated after drawing, so RenderAreas in this frame used the previous
  // bottom run.
  if (!areas.empty()) KeepBottomRun(before, frame, areas);
}

void PixmanPresenter::RenderAreas(const DrawList& frame, const std::vector<PixelBox>& areas) {
  // held counts the leading commands of frame already rendered in bottomImage_. Those are copied
  // per area, and only the commands after them are drawn.
  const std::size_t held = bottomImage_ ? bottomRun_.HeldOf(frame) : 0;
  const std::span<const DrawCommand> above = std::span<const DrawCommand>(frame).subspan(held);
  for (const PixelBox& area : areas) {
    if (held > 0)
      pixman_image_composite32(PIXMAN_OP_SRC, bottomImage_, nullptr, frame_, area.x1, area.y1, 0, 0, area.x1,
                               area.y1, area.x2 - area.x1, area.y2 - area.y1);
    RenderWithPixman(above, frame_, width_, height_, area);
  }
}

void PixmanPresenter::KeepBottomRun(const DrawList& before, const DrawList& frame,
                                    const std::vector<PixelBox>& areas) {
  long long changed = 0;
  for (const PixelBox& area : areas) changed += area.Area();
  // share is the fraction of the logical frame that changed, passed to BottomRun::Update. Example:
  // 76800 changed pixels of 640x480 gives 0.25.
  const double share = static_cast<double>(changed) / (static_cast<double>(width_) * height_);
  const BottomRun::Growth growth = bottomRun_.Update(before, frame, share, width_, height_);
  if (growth.Empty()) return;
  // The image is made once and kept until Stop. If the allocation fails, the run is dropped so
  // that it never counts on an image that does not exist.
  if (!bottomImage_) bottomImage_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, width_, height_, nullptr, 0);
  if (!bottomImage_) {
    bottomRun_.Drop();
    return;
  }
  // Only the commands from growth.from up to growth.to are drawn, on top of what the image already
  // holds.
  RenderWithPixman(std::span<const DrawCommand>(frame).subspan(growth.from, growth.to - growth.from),
                   bottomImage_, width_, height_, PixelBox{0, 0, width_, height_});
}

std::vector<SDL_Rect> PixmanPresenter::ScaleOnto(const std::vector<PixelBox>& areas) {
  const double scaleX = static_cast<double>(picture_.width) / width_;
  const double scaleY = static_cast<double>(picture_.height) / height_;
  std::vector<SDL_Rect> rects;
  for (const PixelBox& area : areas) {
    // A logical pixel's colour reaches the window pixels it covers and, by
    // the filter, one more on every side.
    const int x1 = std::max(picture_.x, static_cast<int>(std::floor(picture_.x + area.x1 * scaleX)) - 1);
    const int y1 = std::max(picture_.y, static_cast<int>(std::floor(picture_.y + area.y1 * scaleY)) - 1);
    const int x2 =
        std::min(picture_.x + picture_.width, static_cast<int>(std::ceil(picture_.x + area.x2 * scaleX)) + 1);
    const int y2 = std::min(picture_.y + picture_.height,
                            static_cast<int>(std::ceil(picture_.y + area.y2 * scaleY)) + 1);
    if (x2 <= x1 || y2 <= y1) continue;
    // The source's transform maps each window pixel back to the logical frame, so source and
    // destination share window coordinates.
    pixman_image_composite32(PIXMAN_OP_SRC, scaleSource_, nullptr, windowImage_, x1, y1, 0, 0, x1, y1,
                             x2 - x1, y2 - y1);
    rects.push_back({x1, y1, x2 - x1, y2 - y1});
  }
  return rects;
}

pixman_image_t* PixmanPresenter::RenderOpaque(const DrawList& frame) const {
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, nullptr, 0);
  if (!image) return nullptr;
  // A shown list starts with an opaque cover of the screen (a clear or an
  // unblended draw of straight colours), and blending over opaque pixels
  // keeps them opaque: every alpha is 255.
  RenderWithPixman(frame, image, width_, height_, PixelBox{0, 0, width_, height_});
  return image;
}

std::shared_ptr<const PictureTexture> PixmanPresenter::MakePicture(int width, int height,
                                                                   std::vector<std::uint8_t>&& rgba,
                                                                   bool linear) const {
  OwnedPixmanPicture pixels = MakePixmanPicture(width, height, std::move(rgba), linear);
  if (!pixels) return nullptr;
  // Null when the pixels are too few or memory runs out.
  return std::make_shared<const PictureTexture>(std::move(pixels));
}

std::shared_ptr<const PictureTexture> PixmanPresenter::Grab(const DrawList& frame, bool linear) const {
  pixman_image_t* image = RenderOpaque(frame);
  if (!image) return nullptr;
  // OpaquePixmanPicture takes over RenderOpaque's reference to the image.
  return std::make_shared<const PictureTexture>(OpaquePixmanPicture(image, linear));
}

}  // namespace kit
