// A real kit window for the tests of drawing (under Xvfb in the test run),
// and what it shows, read back from the X server as a player would see it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "picture_files_support.h"
#include "platform/kit.h"
#include "platform/kit_state.h"

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};

std::string Describe(const Rgba& pixel);

// The pixels the window shows on the screen now, the top row first (alpha 255).
std::vector<Rgba> ShownFrame();
Rgba ShownPixel(int x, int y);
// One pixel the window shows, in window pixels (for windows of other sizes).
Rgba WindowPixel(int x, int y);
// The pixels of the window's back buffer, the top row first (alpha 255).
std::vector<Rgba> BackBuffer();
// The current context's read buffer, the top row first, as opaque pixels.
std::vector<Rgba> ReadPixelsTopRowFirst();

// Draws straight into the window's front or back buffer, behind the kit's
// back, to see whether the kit touches them.
void PaintFrontBuffer(const Rgba& colour);
void PaintBackBuffer(const Rgba& colour);

// How many pixels of a frame differ from the expected ones; reports the first few.
int CountWrongPixels(const std::vector<Rgba>& got, const std::vector<Rgba>& expected, const char* what);

// A fresh 640 x 480 window for each test; the kit starts once for all, as
// in the programs, and the next suite finds it as a fresh process does. Its
// frames are made with OpenGL unless a test asks for another way
// (ROTARIX_FRAMES).
class Window : public testing::Test {
 protected:
  static void SetUpTestSuite() { KitStartUp(); }
  static void TearDownTestSuite() { kit::ResetStateForTests(); }

  void SetUp() override;
  void TearDown() override { display.reset(); }

  // The way the fixture's windows make their frames: "opengl" or "pixman".
  std::string frames = "opengl";

  // A fresh frame in one colour with the plain view.
  void ClearTo(const Rgba& colour);
  void Fill(float x1, float y1, float x2, float y2, const Rgba& colour);
  // Loads a picture from pixels (a 32-bit TGA written to the temporary folder).
  void LoadPicture(KGraphic& picture, const TestPicture& pixels, const char* name);

  std::unique_ptr<KDisplay> display;
  TempDirectory files;
};

// The same tests on both of the kit's ways of making frames.
class EitherFrames : public Window, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    frames = GetParam();
    Window::SetUp();
  }
};

// "opengl" or "pixman" as a test's name.
std::string FramesName(const testing::TestParamInfo<const char*>& info);
