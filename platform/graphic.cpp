#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <utility>

#include "platform/image_decode.h"
#include "platform/kit_internal.h"

namespace {

// Filtering of pictures loaded from now on; the games ask for nearest.
bool linearFiltering = true;

constexpr GLenum kFrameBuffer = 0x8D40;  // GL_FRAMEBUFFER

struct Quad {
  float left, top, right, bottom;  // GL coordinates (y upwards)
};

}  // namespace

struct KGraphic::Impl {
  GLuint texture = 0;
  // The context the texture belongs to: a texture outlived by its window is
  // gone with it, and its number may name another picture in a later window.
  SDL_GLContext context = nullptr;
  int width = 0;
  int height = 0;
  // Screen grabs hold GL's rows, the bottom row first; loaded pictures hold
  // the top row first.
  bool bottomRowFirst = false;

  void Release() {
    const KDisplay::Impl* display = kit::CurrentDisplayImpl();
    if (texture && display && display->context == context) glDeleteTextures(1, &texture);
    texture = 0;
    context = nullptr;
    width = height = 0;
    bottomRowFirst = false;
  }
};

namespace {

// Whether the picture can be drawn into the current window's frame.
bool Drawable(const KGraphic::Impl& impl) {
  const KDisplay::Impl* display = kit::CurrentDisplayImpl();
  return impl.texture && display && display->context == impl.context;
}

// The texture corners of a source rectangle, flipped as asked.
struct TextureRect {
  float left, top, right, bottom;
};

TextureRect SourceInTexture(const KGraphic::Impl& impl, float sx1, float sy1, float sx2, float sy2,
                            bool flipX, bool flipY) {
  TextureRect rect{sx1 / impl.width, sy1 / impl.height, sx2 / impl.width, sy2 / impl.height};
  if (impl.bottomRowFirst) {
    rect.top = 1.0f - rect.top;
    rect.bottom = 1.0f - rect.bottom;
  }
  if (flipX) std::swap(rect.left, rect.right);
  if (flipY) std::swap(rect.top, rect.bottom);
  return rect;
}

int ScreenHeight() {
  const KDisplay::Impl* display = kit::CurrentDisplayImpl();
  return display ? display->height : 0;
}

// Texturing stays on after the quad: only untextured fills turn it off, so a
// run of sprites from one picture changes no GL state between quads (drivers
// skip a state set to what it already is) and is drawn as one batch.
void DrawTexturedQuad(const KGraphic::Impl& impl, const TextureRect& source, const Quad& quad) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, impl.texture);
  glBegin(GL_QUADS);
  glTexCoord2f(source.left, source.top);
  glVertex2f(quad.left, quad.top);
  glTexCoord2f(source.right, source.top);
  glVertex2f(quad.right, quad.top);
  glTexCoord2f(source.right, source.bottom);
  glVertex2f(quad.right, quad.bottom);
  glTexCoord2f(source.left, source.bottom);
  glVertex2f(quad.left, quad.bottom);
  glEnd();
}

void SetBlending(bool blended) {
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

// A region at natural size with its top-left corner at (dx, dy), y downwards.
void DrawPlainRegion(const KGraphic::Impl& impl, float sx1, float sy1, float sx2, float sy2,
                     float dx, float dy, bool flipX, bool flipY, bool blended) {
  if (!Drawable(impl)) return;
  const float screenHeight = static_cast<float>(ScreenHeight());
  const Quad quad{dx, screenHeight - dy, dx + (sx2 - sx1), screenHeight - dy - (sy2 - sy1)};
  SetBlending(blended);
  glColor4f(1, 1, 1, 1);
  DrawTexturedQuad(impl, SourceInTexture(impl, sx1, sy1, sx2, sy2, flipX, flipY), quad);
}

GLuint MakeTexture(int width, int height, const void* pixels, bool linear) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return texture;
}

}  // namespace

KGraphic::KGraphic() : impl_(new Impl) {}

KGraphic::~KGraphic() {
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
  // Pictures become textures of the window's OpenGL context: without a
  // window there is nothing to load them into.
  if (!KDisplay::Current()) {
    std::fprintf(stderr, "%s: no window to load the picture into\n", name.c_str());
    return false;
  }
  if (!withAlpha)
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  impl_->Release();
  impl_->texture = MakeTexture(picture.width, picture.height, picture.rgba.data(), linearFiltering);
  impl_->context = kit::CurrentDisplayImpl()->context;
  impl_->width = picture.width;
  impl_->height = picture.height;
  return true;
}

void KGraphic::SetFilter(bool linear) { linearFiltering = linear; }

void KGraphic::DrawRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                          bool flipY) {
  DrawPlainRegion(*impl_, sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, false);
}

void KGraphic::DrawRegionBlended(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                 bool flipX, bool flipY) {
  DrawPlainRegion(*impl_, sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, true);
}

void KGraphic::DrawRegionFx(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                            float zoom, float alpha, bool flipX, bool flipY) {
  if (zoom == 0 || alpha <= 0 || !Drawable(*impl_)) return;
  const float halfWidth = (sx2 - sx1) / 2;
  const float halfHeight = (sy2 - sy1) / 2;
  const float screenHeight = static_cast<float>(ScreenHeight());
  // Turned and scaled about the region's centre, on top of whatever view
  // the caller has set.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(dx + halfWidth, screenHeight - (dy + halfHeight), 0);
  glRotatef(angle, 0, 0, 1);
  glScalef(zoom, zoom, 1);
  SetBlending(true);
  glColor4f(1, 1, 1, alpha > 1 ? 1 : alpha);
  DrawTexturedQuad(*impl_, SourceInTexture(*impl_, sx1, sy1, sx2, sy2, flipX, flipY),
                   Quad{-halfWidth, halfHeight, halfWidth, -halfHeight});
  glColor4f(1, 1, 1, 1);
  glPopMatrix();
}

void KGraphic::FillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
  if (!KDisplay::Current()) return;
  const float screenHeight = static_cast<float>(ScreenHeight());
  SetBlending(a < 1);
  glDisable(GL_TEXTURE_2D);
  glColor4f(r, g, b, a);
  glBegin(GL_QUADS);
  glVertex2f(x1, screenHeight - y1);
  glVertex2f(x2, screenHeight - y1);
  glVertex2f(x2, screenHeight - y2);
  glVertex2f(x1, screenHeight - y2);
  glEnd();
  glColor4f(1, 1, 1, 1);
}

bool KGraphic::GrabScreen() {
  const KDisplay::Impl* display = kit::CurrentDisplayImpl();
  if (!display || !display->shownFrameBuffer) return false;
  const KDisplay::Impl& screen = *display;
  impl_->Release();
  const kit::FrameBufferCalls& frameBuffers = kit::FrameBuffers();
  // Read the copy of the last shown frame, then go back to drawing the frame.
  frameBuffers.bindFramebuffer(kFrameBuffer, screen.shownFrameBuffer);
  impl_->texture = MakeTexture(screen.width, screen.height, nullptr, linearFiltering);
  impl_->context = screen.context;
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, screen.width, screen.height);
  frameBuffers.bindFramebuffer(kFrameBuffer, screen.frameBuffer);
  impl_->width = screen.width;
  impl_->height = screen.height;
  impl_->bottomRowFirst = true;
  return true;
}

int KGraphic::Width() const { return impl_->width; }
int KGraphic::Height() const { return impl_->height; }
