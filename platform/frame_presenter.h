// Puts frames on the window, drawing only what changed.
//
// Three ways, chosen by the window:
//   - kept back buffer: a window of the logical size on a driver that can
//     show part of the back buffer without swapping (GLX_MESA_copy_sub_buffer,
//     which Mesa's drivers, the software ones included, offer). Frames are
//     drawn straight into the back buffer, only where they changed, and those
//     areas are copied to the screen; the back buffer keeps the whole frame.
//   - swapped back buffer: a window of the logical size elsewhere. A changed
//     frame is drawn whole into the back buffer and swapped.
//   - scaled copy: any other window size (full screen). Frames are drawn into
//     a logical-size texture, only where they changed, and the texture is
//     scaled onto the window with black bars.
// Where frames change in large areas over a bottom that stays the same, the
// bottom is kept rendered (BottomRunCache) and copied instead of drawn.
// A frame equal to the one shown is not drawn or shown at all, unless the
// window lost its picture (exposed, moved or resized).
#pragma once

#include <SDL.h>

#include <algorithm>

#include "platform/batch_renderer.h"
#include "platform/bottom_run_cache.h"
#include "platform/draw_list.h"
#include "platform/sub_buffer_copy.h"

namespace kit {

class FramePresenter {
 public:
  enum class Way { KeptBackBuffer, SwappedBackBuffer, ScaledCopy };

  // Starts on the window's current context; false when the driver cannot
  // draw into a texture (grabs and the scaled copy need that).
  bool Start(SDL_Window* window, int width, int height);
  // Deletes what Start made; the context must be current.
  void Stop();
  // The window was exposed or moved: it shows the frame again.
  void WindowExposed() { framesOwed_ = std::max(framesOwed_, 1); }
  // The window changed size: the way of showing is chosen again and the
  // next frame drawn whole.
  void WindowResized() { resized_ = true; }

  // Shows `frame`, where the window shows `before` now.
  void Show(const DrawList& before, const DrawList& frame);
  // Renders a complete list into a new logical-size texture (for grabs); a
  // texture with an alpha channel is made opaque after, as the frame on the
  // screen is.
  bool RenderIntoTexture(const DrawList& frame, GLuint texture, bool withAlpha);

  Way CurrentWay() const { return way_; }

 private:
  void ChooseWay();
  void RenderAreas(const DrawList& frame, const std::vector<PixelBox>& areas);
  void KeepBottomRun(const DrawList& before, const DrawList& frame, const std::vector<PixelBox>& areas);
  void ShowAreas(const std::vector<PixelBox>& areas);
  void ShowScaledCopy();

  SDL_Window* window_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  Way way_ = Way::SwappedBackBuffer;
  BatchRenderer renderer_;
  BottomRunCache bottomRun_;
  // The logical frame of the scaled copy.
  GLuint frameBuffer_ = 0;
  GLuint frameTexture_ = 0;
  // Showing part of the back buffer, where the window's driver can.
  SubBufferCopy subBufferCopy_;
  // Whether the drawing target holds the frame last shown, so that only
  // changed areas need drawing.
  bool targetHoldsShown_ = false;
  // Frames to show even when nothing in them changed (the window lost its
  // picture or changed size).
  int framesOwed_ = 1;
  bool resized_ = false;
};

}  // namespace kit
