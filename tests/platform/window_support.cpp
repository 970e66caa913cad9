/*
 * Gives the drawing tests their window and two ways to look at it: what the X server shows,
 * through WindowPixels, and what the OpenGL context holds in its front or back buffer, read or
 * painted after binding the window's own framebuffer. OpenGL hands rows back bottom first, so they
 * are turned top row first, letting both ways be compared pixel for pixel by CountWrongPixels.
 * Window::SetUp sets ROTARIX_FRAMES from the fixture's frames field (EitherFrames' parameter)
 * before it creates the display.
 */
#include "window_support.h"

#include "window_pixels.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>

namespace {

constexpr GLenum kFrameBuffer = 0x8D40;  // GL_FRAMEBUFFER

// The window's own framebuffer bound for reading and drawing.
void BindWindowBuffers() {
  using BindFrameBuffer = void(APIENTRY*)(GLenum, GLuint);
  // Fetched through SDL at run time; when no such function is found, nothing is bound and reads
  // and draws use whatever framebuffer is already bound.
  const auto bind = reinterpret_cast<BindFrameBuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  if (bind) bind(kFrameBuffer, 0);
}

std::vector<Rgba> ReadBuffer(GLenum buffer) {
  BindWindowBuffers();
  glReadBuffer(buffer);
  std::vector<Rgba> frame = ReadPixelsTopRowFirst();
  // Put back to the back buffer, so a later ReadPixelsTopRowFirst reads the back buffer again.
  glReadBuffer(GL_BACK);
  return frame;
}

void Paint(GLenum buffer, const Rgba& colour) {
  BindWindowBuffers();
  glDrawBuffer(buffer);
  // A scissor left on would clip the clear to part of the window; it is not turned back on
  // afterwards.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Waits for the clear to finish before the draw buffer is switched back and a read can follow.
  glFinish();
  glDrawBuffer(GL_BACK);
}

}  // namespace

std::string Describe(const Rgba& pixel) {
  return "(" + std::to_string(pixel.r) + "," + std::to_string(pixel.g) + "," + std::to_string(pixel.b) + ")";
}

std::vector<Rgba> ShownFrame() { return WindowPixels(0, 0, kWidth, kHeight); }

Rgba WindowPixel(int x, int y) {
  const std::vector<Rgba> pixels = WindowPixels(x, y, 1, 1);
  // Empty when the window could not be read, already reported as a failure; a default Rgba then
  // stands for the pixel.
  return pixels.empty() ? Rgba{} : pixels[0];
}

Rgba ShownPixel(int x, int y) { return WindowPixel(x, y); }

std::vector<Rgba> BackBuffer() { return ReadBuffer(GL_BACK); }

std::vector<Rgba> ReadPixelsTopRowFirst() {
  std::vector<Rgba> bottomUp(static_cast<std::size_t>(kWidth) * kHeight);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<Rgba> frame;
  frame.reserve(bottomUp.size());
  // glReadPixels fills rows from the bottom of the window up; walking y down from kHeight - 1 puts
  // the top row first, so pixel (x, 0) of the result comes from bottomUp[479 * 640 + x].
  for (int y = kHeight - 1; y >= 0; --y)
    for (int x = 0; x < kWidth; ++x) {
      Rgba pixel = bottomUp[static_cast<std::size_t>(y) * kWidth + x];
      // Alpha is forced to 255 so frames compare by colour alone, as the X server's pixels do.
      pixel.a = 255;
      frame.push_back(pixel);
    }
  return frame;
}

void PaintFrontBuffer(const Rgba& colour) { Paint(GL_FRONT, colour); }
void PaintBackBuffer(const Rgba& colour) { Paint(GL_BACK, colour); }

int CountWrongPixels(const std::vector<Rgba>& got, const std::vector<Rgba>& expected, const char* what) {
  if (got.size() != expected.size()) {
    ADD_FAILURE() << what << ": " << got.size() << " pixels instead of " << expected.size();
    // A frame of the wrong size counts every expected pixel as wrong.
    return static_cast<int>(expected.size());
  }
  int wrong = 0;
  // Every differing pixel is counted, but only the first five are reported; i % kWidth and i /
  // kWidth turn the index back into x, y, so index 1283 is 3,2.
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != expected[i] && ++wrong <= 5)
      ADD_FAILURE() << what << ": at " << i % kWidth << "," << i / kWidth << " " << Describe(got[i])
                    << " instead of " << Describe(expected[i]);
  return wrong;
}

std::string FramesName(const testing::TestParamInfo<const char*>& info) {
  // Any parameter other than "opengl" is named Pixman.
  return std::string(info.param) == "opengl" ? "OpenGl" : "Pixman";
}

void Window::SetUp() {
  // Without an X display no window can be made, so the test is skipped rather than failed.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open a window on";
  // Overwrites any value the environment already had, so the fixture's choice is the one in force.
  setenv("ROTARIX_FRAMES", frames.c_str(), 1);
  display = std::make_unique<KDisplay>();
  ASSERT_TRUE(display->Create(kWidth, kHeight, 32, true, "Rotarix kit test"));
  ASSERT_EQ(KDisplay::Current(), display.get());
  KGraphic::SetFilter(false);
}

void Window::ClearTo(const Rgba& colour) {
  display->SetClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1);
  display->SetView(0, 0, 0, 1, true);
}

void Window::Fill(float x1, float y1, float x2, float y2, const Rgba& colour) {
  KGraphic::FillRect(x1, y1, x2, y2, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1);
}

void Window::LoadPicture(KGraphic& picture, const TestPicture& pixels, const char* name) {
  // Top-down rows and plain coding; a failed load stops the test here.
  ASSERT_TRUE(picture.Load(
      files.Write(name, EncodeTga(pixels, 32, TgaRowOrder::TopDown, TgaCoding::Plain)).c_str(), true, false, true));
}

// Each EitherFrames test runs twice, its name ending in OpenGl or Pixman.
INSTANTIATE_TEST_SUITE_P(BothWays, EitherFrames, testing::Values("opengl", "pixman"), FramesName);
