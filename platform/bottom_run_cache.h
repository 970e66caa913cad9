// The bottom of the frame that stays the same from frame to frame, kept
// rendered in a texture (see BottomRun for which bottom).
#pragma once

#include <SDL_opengl.h>

#include <cstddef>

#include "platform/batch_renderer.h"
#include "platform/bottom_run.h"
#include "platform/draw_list.h"

namespace kit {

class BottomRunCache {
 public:
  // Makes the texture of a width x height screen; false when the driver
  // cannot draw into it (the cache then stays empty).
  bool Start(int width, int height);
  void Stop();
  // Forgets what the texture holds.
  void Drop() { run_.Drop(); }

  // How many draws at the bottom of `frame` the texture holds: 0, or all of
  // the kept run.
  std::size_t HeldOf(const DrawList& frame) const { return run_.HeldOf(frame); }
  // Copies an area of the kept run into the same area of `target`.
  void CopyInto(GLuint target, const PixelBox& area) const;
  // After `frame` followed `before`, changed in areas covering the given
  // share of the screen: keeps the run of draws at the bottom that the last
  // frames shared, when it is stable and copying it saves work.
  void Update(const DrawList& before, const DrawList& frame, double changedShare, BatchRenderer& renderer);

 private:
  int width_ = 0;
  int height_ = 0;
  GLuint texture_ = 0;
  GLuint frameBuffer_ = 0;
  BottomRun run_;  // the draws the texture holds
};

}  // namespace kit
