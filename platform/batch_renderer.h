// Renders a frame's list with OpenGL 2.1 client vertex arrays: one draw call
// for each run of quads that share a picture, a blending and a transform,
// and no state set again to what it already is.
#pragma once

#include <span>
#include <vector>

#include "platform/draw_list.h"

namespace kit {

class BatchRenderer {
 public:
  // Renders draws into the bound framebuffer, a logical screen of
  // width x height pixels. With an area, only inside it, and only the draws
  // that can reach it.
  void Render(std::span<const DrawCommand> draws, int width, int height, const PixelBox* area);

 private:
  struct Vertex {
    float x, y;        // GL coordinates before the transform
    float s, t;        // texture coordinates
    float r, g, b, a;  // colour
  };

  void Append(const DrawCommand& command);
  void Flush();

  std::vector<Vertex> vertices_;
};

}  // namespace kit
