/*
 * Keeps the stable bottom run of draws rendered in an offscreen texture for OpenGL. Start must
 * come first: it makes the texture and its framebuffer. Update asks BottomRun which draws to add
 * and renders only those into that framebuffer. CopyInto then blits areas of it into the frame
 * being drawn.
 */
#include "platform/bottom_run_cache.h"

#include "platform/kit_internal.h"
#include "platform/screen_texture.h"

namespace kit {

bool BottomRunCache::Start(int width, int height) {
  width_ = width;
  height_ = height;
  run_.Reset();
  // Without a blit nothing can be copied out, so no texture is made and the cache stays unused.
  if (!FrameBuffers().blitFramebuffer) return false;
  texture_ = MakeScreenTexture(width, height);
  frameBuffer_ = FrameBufferFor(texture_);
  // Drawing goes back to the window's own framebuffer.
  FrameBuffers().bindFramebuffer(kFrameBufferTarget, 0);
  return frameBuffer_ != 0;
}

void BottomRunCache::Stop() {
  if (frameBuffer_) FrameBuffers().deleteFramebuffers(1, &frameBuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  frameBuffer_ = texture_ = 0;
  run_.Reset();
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
  // Later draws land on the target, above the copied pixels.
  calls.bindFramebuffer(kFrameBufferTarget, target);
}

void BottomRunCache::Update(const DrawList& before, const DrawList& frame, double changedShare,
                            BatchRenderer& renderer) {
  if (!frameBuffer_) return;
  const BottomRun::Growth growth = run_.Update(before, frame, changedShare, width_, height_);
  if (growth.Empty()) return;
  // Only the draws past what the texture already holds are rendered into it.
  FrameBuffers().bindFramebuffer(kFrameBufferTarget, frameBuffer_);
  renderer.Render(std::span<const DrawCommand>(frame).subspan(growth.from, growth.to - growth.from), width_,
                  height_, nullptr);
}

}  // namespace kit
