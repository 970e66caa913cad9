// The draw lists of one window: the frame being drawn and the two frames
// shown last. A frame drawn without clearing starts from the frame shown two
// flips before it, as with the two buffers of a double-buffered window, so
// every shown list is complete: it decides every pixel by itself and can be
// rendered again at any time.
#pragma once

#include "platform/draw_list.h"

namespace kit {

class FrameLists {
 public:
  // Both shown frames become a clear to black, nothing is being drawn.
  void Reset();
  void Clear(const float colour[4]);
  void Draw(DrawCommand command, int width, int height);
  // The frame drawn since the last call, completed, becomes the shown
  // frame. Returns the list shown until now.
  const DrawList& Show(int width, int height);

  const DrawList& Shown() const { return shown_; }
  // Drops every list (and with them their pictures' textures).
  void Release();

 private:
  DrawList drawing_;
  bool drawingCoversScreen_ = false;
  DrawList shown_;
  DrawList shownBefore_;
};

}  // namespace kit
