// Textures of the logical screen's size that the kit draws into through a
// framebuffer object: the scaled copy's frame, the kept bottom run, grabs.
#pragma once

#include <SDL_opengl.h>

namespace kit {

inline constexpr GLenum kFrameBufferTarget = 0x8D40;      // GL_FRAMEBUFFER
inline constexpr GLenum kReadFrameBufferTarget = 0x8CA8;  // GL_READ_FRAMEBUFFER
inline constexpr GLenum kDrawFrameBufferTarget = 0x8CA9;  // GL_DRAW_FRAMEBUFFER

// An RGBA texture of that size, nearest filtered, contents undefined.
GLuint MakeScreenTexture(int width, int height);
// A framebuffer object drawing into the texture, left bound; 0 (and the
// window's framebuffer bound) when the driver cannot draw into it.
GLuint FrameBufferFor(GLuint texture);

}  // namespace kit
