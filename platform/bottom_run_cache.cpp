#include "platform/bottom_run_cache.h"

#include <algorithm>

#include "platform/kit_internal.h"
#include "platform/screen_texture.h"

namespace kit {

namespace {

// A run is worth keeping when drawing it covers this many screens' worth of
// pixels: a copy of an area costs about as much as one opaque layer over it.
constexpr double kScreensWorthKeeping = 1.5;
// ...and when frames change in large areas: small ones (a pointer, a digit)
// cost little to draw through, and less than keeping the run up to date.
constexpr double kLargeChange = 0.25;

// The draws at the bottom that both lists share and that give the same
// pixels in the texture as in the window.
std::size_t SharedAtBottom(const DrawList& a, const DrawList& b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t shared = 0;
  while (shared < shorter && a[shared] == b[shared] && PlacedOnWholePixels(a[shared])) ++shared;
  return shared;
}

}  // namespace

bool BottomRunCache::Start(int width, int height) {
  width_ = width;
  height_ = height;
  run_.clear();
  lastShared_ = 0;
  if (!FrameBuffers().blitFramebuffer) return false;
  texture_ = MakeScreenTexture(width, height);
  frameBuffer_ = FrameBufferFor(texture_);
  FrameBuffers().bindFramebuffer(kFrameBufferTarget, 0);
  return frameBuffer_ != 0;
}

void BottomRunCache::Stop() {
  if (frameBuffer_) FrameBuffers().deleteFramebuffers(1, &frameBuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  frameBuffer_ = texture_ = 0;
  run_ = DrawList();
}

std::size_t BottomRunCache::HeldOf(const DrawList& frame) const {
  if (run_.empty() || frame.size() < run_.size()) return 0;
  return std::equal(run_.begin(), run_.end(), frame.begin()) ? run_.size() : 0;
}

void BottomRunCache::CopyInto(GLuint target, const PixelBox& area) const {
  const FrameBufferCalls& calls = FrameBuffers();
  // GL counts rows from the bottom.
  const GLint bottom = height_ - area.y2;
  const GLint top = height_ - area.y1;
  calls.bindFramebuffer(kReadFrameBufferTarget, frameBuffer_);
  calls.bindFramebuffer(kDrawFrameBufferTarget, target);
  calls.blitFramebuffer(area.x1, bottom, area.x2, top, area.x1, bottom, area.x2, top, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
  calls.bindFramebuffer(kFrameBufferTarget, target);
}

void BottomRunCache::Update(const DrawList& before, const DrawList& frame, double changedShare,
                            BatchRenderer& renderer) {
  if (!frameBuffer_) return;
  // Kept only what the last frames have all shared: a run that changes
  // every frame would cost a render more each time.
  const std::size_t shared = SharedAtBottom(before, frame);
  const std::size_t stable = std::min(shared, lastShared_);
  lastShared_ = shared;
  const std::size_t held = HeldOf(frame);
  if (held == 0) run_.clear();
  if (stable <= held || changedShare < kLargeChange) return;
  double screens = 0;
  for (std::size_t i = 0; i < stable; ++i)
    screens += static_cast<double>(CommandBounds(frame[i], width_, height_).Area()) / (width_ * height_);
  if (screens < kScreensWorthKeeping) return;
  // What is held already stays; the draws after it go on top.
  FrameBuffers().bindFramebuffer(kFrameBufferTarget, frameBuffer_);
  renderer.Render(std::span<const DrawCommand>(frame).subspan(held, stable - held), width_, height_, nullptr);
  run_.assign(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(stable));
}

}  // namespace kit
