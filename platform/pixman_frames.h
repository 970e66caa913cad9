// A display's frames composed with pixman on the processor and shown
// through the window's surface, where OpenGL would only be software: the
// desktop's second way of making frames (PixmanPresenter, chosen when the
// window is made, frame_choice.h). The kit's shared files reach them only
// through this face, so that the browser, which has no pixman and draws
// every frame with WebGL, builds the same files; the back end makes them
// (back_end.h, StartPixmanFrames).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw_list.h"

namespace kit {

class PixmanFrames {
 public:
  virtual ~PixmanFrames() = default;

  // The window was exposed or moved: it is sent the frame again.
  virtual void WindowExposed() = 0;
  // The window changed size: its surface is taken again.
  virtual void WindowResized() = 0;
  // Shows `frame`, where the window shows `before` now.
  virtual void Show(const DrawList& before, const DrawList& frame) = 0;
  // A picture for these frames from width x height pixels of 4 bytes (R, G,
  // B, A, straight), the top row first; null when out of memory.
  virtual std::shared_ptr<const PictureTexture> MakePicture(int width, int height,
                                                            std::vector<std::uint8_t>&& rgba,
                                                            bool linear) const = 0;
  // A complete list rendered into a new logical-size picture for a grab,
  // opaque as the frame on the screen is; null when out of memory.
  virtual std::shared_ptr<const PictureTexture> Grab(const DrawList& frame, bool linear) const = 0;
};

}  // namespace kit
