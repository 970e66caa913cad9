#include "platform/frame_presenter.h"

#include <algorithm>

#include "platform/kit_internal.h"
#include "platform/letterbox.h"
#include "platform/screen_texture.h"

namespace kit {

namespace {

// The logical frame as a textured quad filling the viewport: scales it,
// filtered unless it is shown at its own size.
void DrawFrameQuad(GLuint texture, bool oneToOne) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, oneToOne ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, oneToOne ? GL_NEAREST : GL_LINEAR);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  glVertex2f(1, 0);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(0, 1);
  glEnd();
}

}  // namespace

bool FramePresenter::Start(SDL_Window* window, int width, int height) {
  window_ = window;
  width_ = width;
  height_ = height;
  frameTexture_ = MakeScreenTexture(width, height);
  frameBuffer_ = FrameBufferFor(frameTexture_);
  // Without it frames are drawn whole where they changed; nothing else differs.
  bottomRun_.Start(width, height);
  FrameBuffers().bindFramebuffer(kFrameBufferTarget, 0);

  subBufferCopy_ = FindSubBufferCopy(window);
  ChooseWay();
  return frameBuffer_ != 0;
}

void FramePresenter::Stop() {
  bottomRun_.Stop();
  if (frameBuffer_) FrameBuffers().deleteFramebuffers(1, &frameBuffer_);
  if (frameTexture_) glDeleteTextures(1, &frameTexture_);
  frameBuffer_ = frameTexture_ = 0;
  window_ = nullptr;
  subBufferCopy_ = SubBufferCopy{};
}

// Straight into the window where it has the logical size and full colour
// depth, which gives the very pixels of drawing into a texture; otherwise
// into the logical frame and scaled from there.
void FramePresenter::ChooseWay() {
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
  FrameBuffers().bindFramebuffer(kFrameBufferTarget, 0);
  GLint red = 0, green = 0, blue = 0;
  glGetIntegerv(GL_RED_BITS, &red);
  glGetIntegerv(GL_GREEN_BITS, &green);
  glGetIntegerv(GL_BLUE_BITS, &blue);
  const bool fullColour = red >= 8 && green >= 8 && blue >= 8;
  if (drawableWidth == width_ && drawableHeight == height_ && fullColour) {
    way_ = subBufferCopy_ ? Way::KeptBackBuffer : Way::SwappedBackBuffer;
  } else {
    way_ = Way::ScaledCopy;
  }
  targetHoldsShown_ = false;
  framesOwed_ = std::max(framesOwed_, 1);
}

void FramePresenter::Show(const DrawList& before, const DrawList& frame) {
  if (resized_) {
    resized_ = false;
    // Software drivers look at the window's size again only after a swap,
    // and draw the frame after a resize into a back buffer of the old size.
    // A kept back buffer holds the frame on the screen, so swapping it shows
    // nothing new; elsewhere the next frame is shown again.
    if (way_ == Way::KeptBackBuffer) SDL_GL_SwapWindow(window_);
    ChooseWay();
    framesOwed_ = 2;
  }
  const PixelBox whole{0, 0, width_, height_};
  if (way_ == Way::SwappedBackBuffer) {
    // A swapped back buffer holds nothing known: a changed frame is drawn whole.
    if (framesOwed_ == 0 && frame == before) return;
    RenderAreas(frame, {whole});
    SDL_GL_SwapWindow(window_);
    framesOwed_ = std::max(framesOwed_ - 1, 0);
    if (!(frame == before)) KeepBottomRun(before, frame, {whole});
    return;
  }
  const std::vector<PixelBox> areas = targetHoldsShown_ ? ChangedAreas(before, frame, width_, height_)
                                                        : std::vector<PixelBox>{whole};
  if (areas.empty() && framesOwed_ == 0) return;
  RenderAreas(frame, areas);
  targetHoldsShown_ = true;
  if (way_ == Way::KeptBackBuffer) {
    ShowAreas(framesOwed_ > 0 ? std::vector<PixelBox>{whole} : areas);
  } else {
    ShowScaledCopy();
  }
  framesOwed_ = std::max(framesOwed_ - 1, 0);
  if (!areas.empty()) KeepBottomRun(before, frame, areas);
}

void FramePresenter::RenderAreas(const DrawList& frame, const std::vector<PixelBox>& areas) {
  const GLuint target = way_ == Way::ScaledCopy ? frameBuffer_ : 0;
  FrameBuffers().bindFramebuffer(kFrameBufferTarget, target);
  const std::size_t held = bottomRun_.HeldOf(frame);
  const std::span<const DrawCommand> above = std::span<const DrawCommand>(frame).subspan(held);
  const PixelBox whole{0, 0, width_, height_};
  for (const PixelBox& area : areas) {
    if (held > 0) bottomRun_.CopyInto(target, area);
    renderer_.Render(above, width_, height_, area == whole ? nullptr : &area);
  }
}

void FramePresenter::KeepBottomRun(const DrawList& before, const DrawList& frame,
                                   const std::vector<PixelBox>& areas) {
  long long changed = 0;
  for (const PixelBox& area : areas) changed += area.Area();
  bottomRun_.Update(before, frame, static_cast<double>(changed) / (width_ * height_), renderer_);
}

void FramePresenter::ShowAreas(const std::vector<PixelBox>& areas) {
  // GLX counts rows from the bottom of the window.
  for (const PixelBox& area : areas)
    subBufferCopy_.Show(area.x1, height_ - area.y2, area.x2 - area.x1, area.y2 - area.y1);
}

// The logical frame onto the window, scaled to fit with black bars. At its
// own size it is a plain copy, which software renderers do far more cheaply
// than drawing it as a quad.
void FramePresenter::ShowScaledCopy() {
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
  const ScreenRect rect = FitPicture(width_, height_, drawableWidth, drawableHeight);
  const bool oneToOne = rect.width == width_ && rect.height == height_;
  const bool bars = rect.width != drawableWidth || rect.height != drawableHeight;
  // GL counts rows from the bottom of the window.
  const int bottom = drawableHeight - rect.y - rect.height;

  const FrameBufferCalls& calls = FrameBuffers();
  calls.bindFramebuffer(kFrameBufferTarget, 0);
  if (bars) {
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (oneToOne && calls.blitFramebuffer) {
    calls.bindFramebuffer(kReadFrameBufferTarget, frameBuffer_);
    calls.blitFramebuffer(0, 0, width_, height_, rect.x, bottom, rect.x + rect.width, bottom + rect.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    calls.bindFramebuffer(kFrameBufferTarget, 0);
  } else {
    glViewport(rect.x, bottom, rect.width, rect.height);
    DrawFrameQuad(frameTexture_, oneToOne);
  }
  SDL_GL_SwapWindow(window_);
}

bool FramePresenter::RenderIntoTexture(const DrawList& frame, GLuint texture, bool withAlpha) {
  const GLuint frameBuffer = FrameBufferFor(texture);
  if (!frameBuffer) return false;
  renderer_.Render(frame, width_, height_, nullptr);
  // Blended draws leave the target's alpha below 1 where they landed; the
  // frame on the screen is opaque, and so is its grab.
  if (withAlpha) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  const FrameBufferCalls& calls = FrameBuffers();
  calls.bindFramebuffer(kFrameBufferTarget, 0);
  calls.deleteFramebuffers(1, &frameBuffer);
  return true;
}

}  // namespace kit
