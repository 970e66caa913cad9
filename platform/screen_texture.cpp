/*
 * Makes the textures the kit draws the logical screen into and a framebuffer object for each. The
 * framebuffer is kept only when the driver reports it complete.
 */
#include "platform/screen_texture.h"

#include "platform/kit_internal.h"

namespace kit {

namespace {

constexpr GLenum kColourAttachment = 0x8CE0;     // GL_COLOR_ATTACHMENT0
constexpr GLenum kFrameBufferComplete = 0x8CD5;  // GL_FRAMEBUFFER_COMPLETE

}  // namespace

GLuint MakeScreenTexture(int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Clamping stops a lookup at an edge from taking colour from the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Unsized RGBA: WebGL 1 takes no other, and desktop drivers keep it as
  // eight bits a channel all the same.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The new texture is left bound to GL_TEXTURE_2D.
  return texture;
}

GLuint FrameBufferFor(GLuint texture) {
  const FrameBufferCalls& calls = FrameBuffers();
  GLuint frameBuffer = 0;
  calls.genFramebuffers(1, &frameBuffer);
  calls.bindFramebuffer(kFrameBufferTarget, frameBuffer);
  calls.framebufferTexture2D(kFrameBufferTarget, kColourAttachment, GL_TEXTURE_2D, texture, 0);
  // A complete framebuffer is returned still bound, ready to draw into.
  if (calls.checkFramebufferStatus(kFrameBufferTarget) == kFrameBufferComplete) return frameBuffer;
  // Binds the window's framebuffer again before deleting the incomplete one, so a return of 0
  // leaves the window's framebuffer bound as its callers expect.
  calls.bindFramebuffer(kFrameBufferTarget, 0);
  calls.deleteFramebuffers(1, &frameBuffer);
  return 0;
}

}  // namespace kit
