// Puts frames composed with pixman on the window, through SDL's window
// surface (XShm on X11), drawing and sending only what changed.
//
// Two ways, chosen by the window:
//   - direct: a window of the logical size whose surface has 32-bit pixels
//     that pixman draws into. Frames are drawn straight into the surface,
//     only where they changed, and those areas are sent to the window; the
//     surface keeps the whole frame.
//   - scaled: any other window (full screen). Frames are drawn into a
//     logical image, only where they changed, and those areas are scaled
//     onto the surface (bilinear, as OpenGL's scaled copy) and sent; the
//     black bars around the picture are drawn when the surface is new.
// Where frames change in large areas over a bottom that stays the same, the
// bottom is kept rendered in an image of its own (BottomRun) and copied
// instead of drawn. A frame equal to the one shown is not drawn or sent,
// unless the window lost its picture (exposed) or changed size.
#pragma once

#include <SDL.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bottom_run.h"
#include "platform/draw_list.h"
#include "platform/letterbox.h"
#include "platform/pixman_frames.h"

namespace kit {

class PixmanPresenter : public PixmanFrames {
 public:
  PixmanPresenter() = default;
  PixmanPresenter(const PixmanPresenter&) = delete;
  PixmanPresenter& operator=(const PixmanPresenter&) = delete;
  ~PixmanPresenter() override { Stop(); }

  // Starts on the window's surface; false when SDL gives it none that
  // pixman can draw into. SDL_HINT_FRAMEBUFFER_ACCELERATION must be "0"
  // before the process's first window surface (see PrepareWindowSurfaces).
  bool Start(SDL_Window* window, int width, int height);
  void Stop();
  // The window was exposed or moved: it is sent the frame again.
  void WindowExposed() override { exposed_ = true; }
  // The window changed size: its surface is taken again.
  void WindowResized() override { resized_ = true; }

  // Shows `frame`, where the window shows `before` now.
  void Show(const DrawList& before, const DrawList& frame) override;
  // Pixman's pictures (pixman_picture.h), for any window of pixman frames.
  std::shared_ptr<const PictureTexture> MakePicture(int width, int height, std::vector<std::uint8_t>&& rgba,
                                                    bool linear) const override;
  // The grab's picture holds RenderOpaque's image.
  std::shared_ptr<const PictureTexture> Grab(const DrawList& frame, bool linear) const override;
  // A complete list rendered into a new logical-size image for a grab
  // (a8r8g8b8, opaque as the frame is); null when out of memory.
  pixman_image_t* RenderOpaque(const DrawList& frame) const;

  // Whether frames are drawn apart and scaled onto the window.
  bool Scaled() const { return windowImage_ && !direct_; }

 private:
  bool TakeSurface();
  void RenderAreas(const DrawList& frame, const std::vector<PixelBox>& areas);
  void KeepBottomRun(const DrawList& before, const DrawList& frame, const std::vector<PixelBox>& areas);
  // Scales logical areas onto the surface; the window rectangles they cover.
  std::vector<SDL_Rect> ScaleOnto(const std::vector<PixelBox>& areas);
  void DropImages();

  SDL_Window* window_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  pixman_image_t* windowImage_ = nullptr;  // the surface's pixels
  bool direct_ = false;
  // The logical frame: the surface itself when direct, an image apart when
  // scaled; and that image once more as the source of the scaling.
  pixman_image_t* frame_ = nullptr;
  pixman_image_t* scaleSource_ = nullptr;
  ScreenRect picture_;  // where the scaled frame lies on the window
  BottomRun bottomRun_;
  pixman_image_t* bottomImage_ = nullptr;
  // Whether frame_ holds the frame last shown, so only changed areas need drawing.
  bool frameHoldsShown_ = false;
  // The whole window is to be sent (and, scaled, scaled) with the next frame.
  bool sendWhole_ = true;
  bool exposed_ = false;
  bool resized_ = false;
};

// Lets SDL give windows a surface in plain memory (XShm on X11) instead of
// a texture of an OpenGL renderer, which would load the OpenGL driver after
// all. Once, before the first window surface of the process.
void PrepareWindowSurfaces();

}  // namespace kit
