#include <SDL.h>
#include <SDL_opengl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "platform/frame_recording.h"
#include "platform/image_decode.h"
#include "platform/kit_internal.h"

kit::PictureTexture::~PictureTexture() {
  const KDisplay::Impl* display = kit::CurrentDisplayImpl();
  if (name && display && display->context == context) glDeleteTextures(1, &name);
}

struct KGraphic::Impl {
  std::shared_ptr<const kit::PictureTexture> texture;
  int width = 0;
  int height = 0;
  // Screen grabs hold GL's rows, the bottom row first; loaded pictures hold
  // the top row first.
  bool bottomRowFirst = false;

  void Release() {
    texture.reset();
    width = height = 0;
    bottomRowFirst = false;
  }
};

namespace {

// Whether a picture can be drawn into the display's frames: a texture of
// its context, or pixels for pixman, which any pixman window takes.
bool Drawable(const KDisplay::Impl& display, const kit::PictureTexture& texture) {
  if (display.pixmanFrames) return texture.pixels != nullptr;
  return display.context && texture.context == display.context;
}

// The current window, when the picture can be drawn into its frame.
KDisplay::Impl* DisplayFor(const KGraphic::Impl& impl) {
  KDisplay::Impl* display = kit::CurrentDisplayImpl();
  return impl.texture && display && Drawable(*display, *impl.texture) ? display : nullptr;
}

// The picture for the current display: a texture of its context, or pixels
// for pixman; null when out of memory.
std::shared_ptr<const kit::PictureTexture> MakePicture(const KDisplay::Impl& display, int width, int height,
                                                       std::vector<std::uint8_t>&& rgba, bool linear);

// The texture corners of a source rectangle, flipped as asked: left, top,
// right, bottom.
void SourceInTexture(const KGraphic::Impl& impl, float sx1, float sy1, float sx2, float sy2, bool flipX,
                     bool flipY, float source[4]) {
  float left = sx1 / impl.width, top = sy1 / impl.height, right = sx2 / impl.width, bottom = sy2 / impl.height;
  if (impl.bottomRowFirst) {
    top = 1.0f - top;
    bottom = 1.0f - bottom;
  }
  if (flipX) std::swap(left, right);
  if (flipY) std::swap(top, bottom);
  source[0] = left;
  source[1] = top;
  source[2] = right;
  source[3] = bottom;
}

void SetCorners(kit::DrawCommand& command, float left, float top, float right, float bottom) {
  command.corners[0] = left;
  command.corners[1] = top;
  command.corners[2] = right;
  command.corners[3] = bottom;
}

void Record(KDisplay::Impl& display, kit::DrawCommand&& command) {
  command.view = display.view;
  display.frames.Draw(std::move(command), display.width, display.height);
}

// A region at natural size with its top-left corner at (dx, dy), y downwards.
void DrawPlainRegion(const KGraphic::Impl& impl, float sx1, float sy1, float sx2, float sy2,
                     float dx, float dy, bool flipX, bool flipY, bool blended) {
  KDisplay::Impl* display = DisplayFor(impl);
  if (!display) return;
  const float screenHeight = static_cast<float>(display->height);
  kit::DrawCommand command;
  command.texture = impl.texture;
  command.blended = blended;
  SetCorners(command, dx, screenHeight - dy, dx + (sx2 - sx1), screenHeight - dy - (sy2 - sy1));
  SourceInTexture(impl, sx1, sy1, sx2, sy2, flipX, flipY, command.source);
  Record(*display, std::move(command));
}

bool Whole(float value) { return std::floor(value) == value; }

// A texture of RGBA pixels, or with `opaque` one without alpha, which
// samples as alpha 1 (a grab).
GLuint MakeTexture(int width, int height, const void* pixels, bool linear, bool opaque = false) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Unsized formats: WebGL 1 takes no other, and desktop drivers keep them
  // as eight bits a channel all the same.
  const GLenum format = opaque ? GL_RGB : GL_RGBA;
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  return texture;
}

std::shared_ptr<const kit::PictureTexture> MakePicture(const KDisplay::Impl& display, int width, int height,
                                                       std::vector<std::uint8_t>&& rgba, bool linear) {
  if (display.pixmanFrames) return display.pixmanFrames->MakePicture(width, height, std::move(rgba), linear);
  return std::make_shared<const kit::PictureTexture>(MakeTexture(width, height, rgba.data(), linear),
                                                     display.context);
}

}  // namespace

KGraphic::KGraphic() : impl_(new Impl) {}

KGraphic::~KGraphic() {
  if (kit::FrameRecorder* recorder = kit::Recorder()) recorder->Released(impl_);
  impl_->Release();
  delete impl_;
}

bool KGraphic::Load(const char* path, bool withAlpha, bool /*keepPixels*/, bool /*sized8bit*/) {
  const std::string name = path ? path : "";
  DecodedPicture picture = DecodePictureFile(name);
  if (!picture.Ok()) {
    KFiles::MessageBox(name.c_str(), picture.error.c_str());
    return false;
  }
  // Pictures become textures of the window's OpenGL context, or pixman's
  // pictures for its frames: without a window there is nothing to load
  // them into.
  if (!KDisplay::Current()) {
    std::fprintf(stderr, "%s: no window to load the picture into\n", name.c_str());
    return false;
  }
  if (!withAlpha)
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  if (kit::FrameRecorder* recorder = kit::Recorder()) recorder->Released(impl_);
  impl_->Release();
  const bool linear = kit::State().pictures.linearFiltering;
  impl_->texture = MakePicture(*kit::CurrentDisplayImpl(), picture.width, picture.height,
                               std::move(picture.rgba), linear);
  if (!impl_->texture) {
    KFiles::MessageBox(name.c_str(), kPictureNotFoundMessage);
    return false;
  }
  impl_->width = picture.width;
  impl_->height = picture.height;
  if (kit::FrameRecorder* recorder = kit::Recorder())
    recorder->Loaded(impl_, name, withAlpha, linear);
  return true;
}

void KGraphic::SetFilter(bool linear) { kit::State().pictures.linearFiltering = linear; }

void KGraphic::DrawRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                          bool flipY) {
  if (kit::FrameRecorder* recorder = kit::Recorder())
    recorder->Region(impl_, false, sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
  DrawPlainRegion(*impl_, sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, false);
}

void KGraphic::DrawRegionBlended(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                 bool flipX, bool flipY) {
  if (kit::FrameRecorder* recorder = kit::Recorder())
    recorder->Region(impl_, true, sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
  DrawPlainRegion(*impl_, sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, true);
}

void KGraphic::DrawRegionFx(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                            float zoom, float alpha, bool flipX, bool flipY) {
  if (kit::FrameRecorder* recorder = kit::Recorder())
    recorder->Effect(impl_, sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY);
  KDisplay::Impl* display = DisplayFor(*impl_);
  if (zoom == 0 || alpha <= 0 || !display) return;
  const float halfWidth = (sx2 - sx1) / 2;
  const float halfHeight = (sy2 - sy1) / 2;
  const float screenHeight = static_cast<float>(display->height);
  // Turned and scaled about the region's centre, on top of the view.
  const kit::DrawTurn turn{dx + halfWidth, screenHeight - (dy + halfHeight), angle, zoom};
  kit::DrawCommand command;
  command.texture = impl_->texture;
  command.blended = true;
  command.colour[3] = alpha > 1 ? 1 : alpha;
  SourceInTexture(*impl_, sx1, sy1, sx2, sy2, flipX, flipY, command.source);
  // Only moved, on whole pixels of a flat view, it lands on the same pixels
  // with its corners placed directly, and then joins the batch around it.
  const kit::DrawView& view = display->view;
  const float left = turn.x - halfWidth, top = turn.y + halfHeight;
  const float right = turn.x + halfWidth, bottom = turn.y - halfHeight;
  if (angle == 0 && zoom == 1 && view.Flat() && Whole(view.dx) && Whole(view.dy) && Whole(left) &&
      Whole(top) && Whole(right) && Whole(bottom)) {
    SetCorners(command, left, top, right, bottom);
  } else {
    command.turned = true;
    command.turn = turn;
    SetCorners(command, -halfWidth, halfHeight, halfWidth, -halfHeight);
  }
  Record(*display, std::move(command));
}

void KGraphic::FillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
  if (kit::FrameRecorder* recorder = kit::Recorder()) recorder->Fill(x1, y1, x2, y2, r, g, b, a);
  KDisplay::Impl* display = kit::CurrentDisplayImpl();
  if (!display || !display->window) return;
  const float screenHeight = static_cast<float>(display->height);
  kit::DrawCommand command;
  command.blended = a < 1;
  command.colour[0] = r;
  command.colour[1] = g;
  command.colour[2] = b;
  command.colour[3] = a;
  SetCorners(command, x1, screenHeight - y1, x2, screenHeight - y2);
  Record(*display, std::move(command));
}

// The last shown frame is kept as its list of draws: rendering it once more
// into the grab's picture gives its pixels, and costs nothing until a grab
// is asked for. (Turned or scaled draws may differ in the odd edge pixel
// from the window, see PlacedOnWholePixels.) The grab is opaque, as the
// frame on the screen is, whatever alpha its blended draws left.
bool KGraphic::GrabScreen() {
  KDisplay::Impl* display = kit::CurrentDisplayImpl();
  if (!display || !display->window) return false;
  if (kit::FrameRecorder* recorder = kit::Recorder()) recorder->Released(impl_);
  impl_->Release();
  const bool linear = kit::State().pictures.linearFiltering;
  if (display->pixmanFrames) {
    impl_->texture = display->pixmanFrames->Grab(display->frames.Shown(), linear);
    if (!impl_->texture) return false;
  } else {
    // Without an alpha channel where the driver can draw into one: the
    // grab then samples as opaque at no cost.
    auto texture = std::make_shared<const kit::PictureTexture>(
        MakeTexture(display->width, display->height, nullptr, linear, true), display->context);
    if (!display->presenter.RenderIntoTexture(display->frames.Shown(), texture->name, false)) {
      texture = std::make_shared<const kit::PictureTexture>(
          MakeTexture(display->width, display->height, nullptr, linear), display->context);
      if (!display->presenter.RenderIntoTexture(display->frames.Shown(), texture->name, true)) return false;
    }
    impl_->texture = std::move(texture);
    // GL's rows, the bottom row first.
    impl_->bottomRowFirst = true;
  }
  impl_->width = display->width;
  impl_->height = display->height;
  if (kit::FrameRecorder* recorder = kit::Recorder()) recorder->Grabbed(impl_, linear);
  return true;
}

int KGraphic::Width() const { return impl_->width; }
int KGraphic::Height() const { return impl_->height; }
