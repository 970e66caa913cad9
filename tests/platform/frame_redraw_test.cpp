// The real kit redraws only what changed: a frame equal to the one on the
// screen is neither drawn nor shown, a changed frame is drawn only where it
// changed, and whatever the path, the window shows exactly the pixels of
// drawing every quad on its own, as the kit always did. Pictures are read
// back from the X server, as a player sees them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/kit_internal.h"
#include "platform/pixman_presenter.h"
#include "back_end_comparison_support.h"
#include "window_pixels.h"
#include "window_support.h"

namespace {

Rgba At(const std::vector<Rgba>& frame, int x, int y) { return frame[static_cast<std::size_t>(y) * kWidth + x]; }

SDL_Window* KitWindow() { return kit::CurrentDisplayImpl()->window; }

void SendWindowEvent(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(what);
  event.window.windowID = SDL_GetWindowID(KitWindow());
  SDL_PushEvent(&event);
}

// A small scene of opaque pieces whose every pixel the test knows: a
// backdrop picture, a fill and a square at a chosen place.
class SceneOf : public Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    backdropPixels = PatternPicture(kWidth, kHeight, false);
    LoadPicture(backdrop, backdropPixels, "backdrop.tga");
    // The window system exposes a new window once it is mapped; the tests
    // below paint its buffers themselves, so that expose must be over first.
    bool exposed = false;
    SDL_AddEventWatch(NoteExpose, &exposed);
    for (int frame = 0; frame < 500 && !exposed; ++frame) {
      Draw(100);
      display->Flip(false);
    }
    SDL_DelEventWatch(NoteExpose, &exposed);
    ASSERT_TRUE(exposed) << "the window was never exposed";
  }

  static int NoteExpose(void* exposed, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED)
      *static_cast<bool*>(exposed) = true;
    return 0;
  }
  static int NoteResize(void* resized, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      *static_cast<bool*>(resized) = true;
    return 0;
  }

  void Draw(int squareX) {
    ClearTo(kWhite);
    backdrop.DrawRegion(0, 0, kWidth, kHeight, 0, 0);
    Fill(600, 400, 640, 480, kRed);
    Fill(static_cast<float>(squareX), 100, static_cast<float>(squareX + 20), 120, kBlue);
  }

  std::vector<Rgba> Expected(int squareX) const {
    std::vector<Rgba> pixels;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (x >= squareX && x < squareX + 20 && y >= 100 && y < 120) {
          pixels.push_back(kBlue);
        } else if (x >= 600 && y >= 400) {
          pixels.push_back(kRed);
        } else {
          pixels.push_back(backdropPixels.At(x, y));
        }
      }
    return pixels;
  }

  TestPicture backdropPixels;
  KGraphic backdrop;
};

// The scene with OpenGL's frames, whose buffers the tests paint and read.
using Scene = SceneOf;

// The scene with pixman's frames: the window's surface is the kit's own
// memory, and the X server's copy of the window is what the tests paint.
class PixmanScene : public SceneOf {
 protected:
  PixmanScene() { frames = "pixman"; }
};

// The scene on both ways.
class EitherScene : public SceneOf, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    frames = GetParam();
    SceneOf::SetUp();
  }
};
INSTANTIATE_TEST_SUITE_P(BothWays, EitherScene, testing::Values("opengl", "pixman"), FramesName);

TEST_F(Scene, SoftwareRenderingDrawsStraightIntoAKeptBackBuffer) {
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer.find("llvmpipe") == std::string::npos) GTEST_SKIP() << "renderer is " << renderer;
  EXPECT_EQ(kit::CurrentDisplayImpl()->presenter.CurrentWay(), kit::FramePresenter::Way::KeptBackBuffer);
}

// OpenGL's frames are drawn into the window's back buffer, pixman's into the
// window's surface, which is the kit's own memory: what the tests paint
// behind the kit's back is the buffers for the one, the X server's copy of
// the window for the other.
bool OpenGlFrames() { return kit::CurrentDisplayImpl()->context != nullptr; }

TEST_P(EitherScene, AFrameEqualToTheShownOneIsNeitherDrawnNorShown) {
  Draw(100);
  display->Flip(false);
  ASSERT_EQ(CountWrongPixels(ShownFrame(), Expected(100), "first frame"), 0);

  // Paint the window behind the kit's back: an equal frame must leave it
  // (and OpenGL's back buffer) as it is.
  if (OpenGlFrames()) {
    PaintFrontBuffer(kGreen);
    PaintBackBuffer(kGreen);
  } else {
    PaintWindowOnServer(kGreen);
  }
  ASSERT_EQ(ShownPixel(5, 5), kGreen);
  for (int frame = 0; frame < 3; ++frame) {
    Draw(100);
    display->Flip(false);
  }
  const std::vector<Rgba> shown = ShownFrame();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), kGreen), kWidth * kHeight) << "something was shown";
  if (OpenGlFrames()) {
    const std::vector<Rgba> back = BackBuffer();
    EXPECT_EQ(std::count(back.begin(), back.end(), kGreen), kWidth * kHeight) << "something was drawn";
  }
}

TEST_P(EitherScene, AnExposedWindowIsShownAgain) {
  Draw(100);
  display->Flip(false);
  if (OpenGlFrames()) {
    PaintFrontBuffer(kGreen);
  } else {
    PaintWindowOnServer(kGreen);
  }
  Draw(100);
  display->Flip(false);
  ASSERT_EQ(ShownPixel(5, 5), kGreen);

  SendWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  kit::ProcessPendingEvents();
  Draw(100);
  display->Flip(false);
  EXPECT_EQ(CountWrongPixels(ShownFrame(), Expected(100), "after the expose"), 0);
}

TEST_P(EitherScene, AChangedFrameIsDrawnOnlyWhereItChanged) {
  Draw(100);
  display->Flip(false);
  // Marks away from the change: drawing the whole frame into OpenGL's back
  // buffer, or sending pixman's whole surface, would paint over them.
  if (OpenGlFrames()) {
    PaintBackBuffer(kGreen);
  } else {
    PaintWindowOnServer(kGreen);
  }
  Draw(200);
  display->Flip(false);
  const std::vector<Rgba> marked = OpenGlFrames() ? BackBuffer() : ShownFrame();
  EXPECT_EQ(At(marked, 5, 5), kGreen) << "drawn far from the change";
  EXPECT_EQ(At(marked, 160, 110), kGreen) << "drawn between the square's two places";
  // Where the square was and is now, the window and the back buffer hold
  // the new frame; the window shows it whole (pixman's once it is exposed:
  // the surface held the whole frame all along).
  const std::vector<Rgba> expected = Expected(200);
  int wrong = 0;
  for (int y = 100; y < 120; ++y)
    for (const int x : {100, 110, 119, 200, 210, 219}) wrong += At(marked, x, y) != At(expected, x, y);
  EXPECT_EQ(wrong, 0);
  if (!OpenGlFrames()) {
    SendWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    kit::ProcessPendingEvents();
    Draw(200);
    display->Flip(false);
  }
  EXPECT_EQ(CountWrongPixels(ShownFrame(), expected, "shown"), 0);
}

TEST_F(PixmanScene, AWindowOfTheLogicalSizeIsDrawnStraightIntoItsSurface) {
  const auto* pixman =
      dynamic_cast<const kit::PixmanPresenter*>(kit::CurrentDisplayImpl()->pixmanFrames.get());
  ASSERT_NE(pixman, nullptr);
  EXPECT_FALSE(pixman->Scaled());
}

TEST_P(EitherScene, AResizedWindowShowsTheFrameScaledAndAtItsSizeAgain) {
  SDL_Window* window = KitWindow();
  // In the screen's corner, so that twice the size still fits on it.
  SDL_SetWindowPosition(window, 0, 0);
  struct Step {
    int width, height;
    int windowX, windowY;  // a window point...
    Rgba colour;           // ...and what it shows
  };
  // Twice the size: the blue square covers window pixels 200 to 239, and the
  // scaling's filter leaves its middle pure blue. Back at its own size the
  // picture is exact again.
  const Step steps[] = {{1280, 960, 220, 220, kBlue}, {kWidth, kHeight, 110, 110, kBlue}};
  for (const Step& step : steps) {
    bool resized = false;
    SDL_AddEventWatch(NoteResize, &resized);
    SDL_SetWindowSize(window, step.width, step.height);
    for (int i = 0; i < 500 && !resized; ++i) KClock::Wait(10, true);
    SDL_DelEventWatch(NoteResize, &resized);
    ASSERT_TRUE(resized) << step.width << " x " << step.height << ": no resize came";
    kit::ProcessPendingEvents();
    Draw(100);
    display->Flip(false);
    const Rgba shown = WindowPixel(step.windowX, step.windowY);
    EXPECT_EQ(shown, step.colour) << step.width << " x " << step.height << ": " << Describe(shown);
  }
  EXPECT_EQ(CountWrongPixels(ShownFrame(), Expected(100), "back at its size"), 0);
}

// Full screen, only the changed areas of a frame are scaled onto the
// window: the window must show what scaling the whole frame shows, also
// where the filter reaches across an area's edge. The square sits on the
// edges of the kit's change tiles (16 pixels), so what changes lies right
// at an area's edge.
TEST_P(EitherFrames, AChangedFrameScaledOntoTheWindowShowsTheWholeFrameScaled) {
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  if (desktop.w != 1280 || desktop.h != 1024) GTEST_SKIP() << "made for a 1280 x 1024 screen";
  const TestPicture backdropPixels = PatternPicture(kWidth, kHeight, false);
  const auto drawFrame = [&](KGraphic& backdrop, float squareX) {
    ClearTo(kWhite);
    backdrop.DrawRegion(0, 0, kWidth, kHeight, 0, 0);
    Fill(squareX, 96, squareX + 32, 128, kBlue);
  };
  const auto fullScreen = [&](KGraphic& backdrop) {
    display = std::make_unique<KDisplay>();
    ASSERT_TRUE(display->Create(kWidth, kHeight, 32, false, "Rotarix full screen"));
    LoadPicture(backdrop, backdropPixels, "backdrop.tga");
  };
  display.reset();
  std::vector<Rgba> changed;
  {
    KGraphic backdrop;
    fullScreen(backdrop);
    drawFrame(backdrop, 96);
    display->Flip(false);
    drawFrame(backdrop, 160);
    display->Flip(false);
    changed = WindowPixels(0, 0, desktop.w, desktop.h);
    display.reset();
  }
  KGraphic backdrop;
  fullScreen(backdrop);
  drawFrame(backdrop, 160);
  display->Flip(false);
  const std::vector<Rgba> whole = WindowPixels(0, 0, desktop.w, desktop.h);
  ASSERT_EQ(changed.size(), whole.size());
  int wrong = 0;
  for (std::size_t i = 0; i < whole.size(); ++i)
    if (changed[i] != whole[i] && ++wrong <= 5)
      ADD_FAILURE() << "at " << i % desktop.w << "," << i / desktop.w << " " << Describe(changed[i])
                    << " instead of " << Describe(whole[i]);
  EXPECT_EQ(wrong, 0);
}

// The frame as the kit always made it: drawn without clearing, a frame
// starts from the one shown two flips before it (the other buffer of a
// double-buffered window).
TEST_P(EitherFrames, AFrameDrawnWithoutClearingStartsFromTheFrameTwoFlipsBack) {
  ClearTo(kRed);
  display->Flip(false);
  ClearTo(kBlue);
  display->Flip(false);
  Fill(0, 0, 10, 10, kWhite);
  display->Flip(false);
  std::vector<Rgba> shown = ShownFrame();
  EXPECT_EQ(At(shown, 5, 5), kWhite);
  EXPECT_EQ(At(shown, 50, 50), kRed);

  Fill(20, 0, 30, 10, kGreen);
  display->Flip(false);
  shown = ShownFrame();
  EXPECT_EQ(At(shown, 25, 5), kGreen);
  EXPECT_EQ(At(shown, 5, 5), kBlue) << "the blue frame, not the white mark of the frame before";
  EXPECT_EQ(At(shown, 50, 50), kBlue);

  KGraphic grab;
  ASSERT_TRUE(grab.GrabScreen());
  ClearTo(kBlack);
  grab.DrawRegion(0, 0, kWidth, kHeight, 0, 0);
  display->Flip(false);
  shown = ShownFrame();
  EXPECT_EQ(At(shown, 25, 5), kGreen);
  EXPECT_EQ(At(shown, 50, 50), kBlue);
}

// The shown frame is opaque, and so is its grab, wherever blended draws
// landed: the zoom-out fades the grab over white, and the board (blended
// balls) must fade as the background does, not faster.
TEST_P(EitherFrames, AGrabIsOpaqueWhereBlendedDrawsLanded) {
  ClearTo(kBlack);
  KGraphic::FillRect(0, 0, 320, kHeight, 1, 0, 0, 1);          // opaque red on the left
  KGraphic::FillRect(320, 0, kWidth, kHeight, 1, 0, 0, 0.5f);  // half red over black on the right
  display->Flip(false);
  KGraphic grab;
  ASSERT_TRUE(grab.GrabScreen());
  // Drawn whole over white: the grab replaces it.
  ClearTo(kWhite);
  grab.DrawRegionFx(0, 0, kWidth, kHeight, 0, 0, 0, 1, 1);
  display->Flip(false);
  Rgba pixel = ShownPixel(480, 240);
  EXPECT_NEAR(pixel.r, 128, 2) << Describe(pixel);
  EXPECT_NEAR(pixel.g, 0, 2) << Describe(pixel);
  EXPECT_NEAR(pixel.b, 0, 2) << Describe(pixel);
  // Half faded over white, shrunk as in the zoom-out: both halves are half
  // their colour and half white.
  ClearTo(kWhite);
  display->SetView(0, 0, 0, 0.5f, false);
  grab.DrawRegionFx(0, 0, kWidth, kHeight, 0, 0, 0, 1, 0.5f);
  display->ResetView();
  display->Flip(false);
  const struct {
    int x, y;
    Rgba colour;
  } expectations[] = {{250, 240, {255, 128, 128, 255}}, {390, 240, {191, 128, 128, 255}}};
  for (const auto& e : expectations) {
    pixel = ShownPixel(e.x, e.y);
    EXPECT_NEAR(pixel.r, e.colour.r, 2) << e.x << ": " << Describe(pixel);
    EXPECT_NEAR(pixel.g, e.colour.g, 2) << e.x << ": " << Describe(pixel);
    EXPECT_NEAR(pixel.b, e.colour.b, 2) << e.x << ": " << Describe(pixel);
  }
}

// ---- The same pixels as drawing each quad on its own -------------------

// One draw of the comparison scene.
struct SceneDraw {
  enum Kind { View, Plain, Blended, Effect, Fill } kind;
  int picture;                    // 0 backdrop, 1 sprite sheet
  float sx1, sy1, sx2, sy2;       // source, or the fill's rectangle
  float dx, dy, angle, zoom, alpha;  // place (or view offset), turn, scale, alpha / fill alpha
  float r, g, b;                  // fill colour
};

// A frame of the comparison scene. Under a bottom of two screen-sized layers
// and many sprites, a turned and shrunk view (as the board's) turns a degree
// a frame with a large picture, sprites and a faded effect under it. Frame 3
// moves a sprite of the bottom, so the kept bottom run is made, used, found
// stale, made again and extended over the frames.
std::vector<SceneDraw> ComparisonScene(int frame) {
  std::vector<SceneDraw> draws;
  draws.push_back({SceneDraw::View, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0});
  draws.push_back({SceneDraw::Plain, 0, 0, 0, kWidth, kHeight, 0, 0, 0, 1, 1, 0, 0, 0});
  draws.push_back({SceneDraw::Effect, 0, 0, 0, kWidth, kHeight, 0, 0, 0, 1, 0.4f, 0, 0, 0});
  for (int i = 0; i < 30; ++i) {
    const float sx = static_cast<float>((i % 8) * 40);
    draws.push_back({SceneDraw::Blended, 1, sx, 0, sx + 40, 40, static_cast<float>(20 + (i % 10) * 45),
                     static_cast<float>(30 + (i / 10) * 44 + (i == 7 && frame >= 3 ? 5 : 0)), 0, 1, 1, 0, 0, 0});
  }
  for (int i = 0; i < 10; ++i)
    draws.push_back({SceneDraw::Effect, 1, 40, 0, 80, 40, static_cast<float>(30 + i * 50), 200, 0, 1,
                     i == 3 ? 0.5f : 0.7f, 0, 0, 0});
  draws.push_back({SceneDraw::Effect, 1, 0, 0, 40, 40, 300, 250, 33, 1.3f, 0.9f, 0, 0, 0});
  draws.push_back({SceneDraw::Effect, 0, 10, 10, 71, 47, 420, 260, -140, 0.8f, 1, 0, 0, 0});
  draws.push_back({SceneDraw::Fill, 0, 500, 20, 620, 50, 0, 0, 0, 1, 0.5f, 0.1f, 0.8f, 0.3f});
  draws.push_back({SceneDraw::Fill, 0, 10, 300, 60, 320, 0, 0, 0, 1, 1, 1, 1, 0});
  draws.push_back({SceneDraw::View, 0, 0, 0, 0, 0, 76, 0, 17.0f + static_cast<float>(frame), 0.9f, 1, 0, 0, 0});
  draws.push_back({SceneDraw::Blended, 0, 100, 100, 420, 420, 160, 80, 0, 1, 1, 0, 0, 0});
  for (int i = 0; i < 12; ++i) {
    const float sx = static_cast<float>((i % 8) * 40);
    draws.push_back({SceneDraw::Blended, 1, sx, 0, sx + 40, 40, static_cast<float>(164 + (i % 4) * 34),
                     static_cast<float>(86 + (i / 4) * 34), 0, 1, 1, 0, 0, 0});
  }
  draws.push_back({SceneDraw::Effect, 1, 80, 0, 120, 40, 250, 150, 0, 1, 0.6f, 0, 0, 0});
  draws.push_back({SceneDraw::View, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0});
  draws.push_back({SceneDraw::Blended, 1, 0, 0, 40, 40, 590, 430, 0, 1, 1, 0, 0, 0});
  return draws;
}

void ThroughTheKit(KDisplay& display, const std::vector<SceneDraw>& draws, KGraphic* pictures[2]) {
  for (const SceneDraw& d : draws) {
    KGraphic& picture = *pictures[d.picture];
    switch (d.kind) {
      case SceneDraw::View:
        display.SetClearColor(0.5f, 0.5f, 0.5f, 1);
        display.SetView(d.dx, d.dy, d.angle, d.zoom, &d == &draws.front());
        break;
      case SceneDraw::Plain:
        picture.DrawRegion(d.sx1, d.sy1, d.sx2, d.sy2, d.dx, d.dy);
        break;
      case SceneDraw::Blended:
        picture.DrawRegionBlended(d.sx1, d.sy1, d.sx2, d.sy2, d.dx, d.dy);
        break;
      case SceneDraw::Effect:
        picture.DrawRegionFx(d.sx1, d.sy1, d.sx2, d.sy2, d.dx, d.dy, d.angle, d.zoom, d.alpha);
        break;
      case SceneDraw::Fill:
        KGraphic::FillRect(d.sx1, d.sy1, d.sx2, d.sy2, d.r, d.g, d.b, d.alpha);
        break;
    }
  }
}

GLuint ReferenceTexture(const TestPicture& picture) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture.pixels.data());
  return texture;
}

void ReferenceQuad(float left, float top, float right, float bottom, float s1, float t1, float s2, float t2) {
  glBegin(GL_QUADS);
  glTexCoord2f(s1, t1);
  glVertex2f(left, top);
  glTexCoord2f(s2, t1);
  glVertex2f(right, top);
  glTexCoord2f(s2, t2);
  glVertex2f(right, bottom);
  glTexCoord2f(s1, t2);
  glVertex2f(left, bottom);
  glEnd();
}

// Each draw on its own in immediate mode, as the kit used to draw, into a
// hidden window of its own (a window, as the kit's frames now go into one);
// its pixels, the top row first.
class Reference {
 public:
  explicit Reference(const TestPicture* pictures[2]) : pictures_{pictures[0], pictures[1]} {
    kitWindow_ = KitWindow();
    kitContext_ = SDL_GL_GetCurrentContext();
    window_ = SDL_CreateWindow("reference", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (context_) {
      for (int i = 0; i < 2; ++i) textures_[i] = ReferenceTexture(*pictures_[i]);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
    SDL_GL_MakeCurrent(kitWindow_, kitContext_);
  }
  ~Reference() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_GL_MakeCurrent(kitWindow_, kitContext_);
  }
  bool Ready() const { return context_ != nullptr; }

  std::vector<Rgba> Draw(const std::vector<SceneDraw>& draws) {
    SDL_GL_MakeCurrent(window_, context_);
    DrawEach(draws);
    glReadBuffer(GL_BACK);
    std::vector<Rgba> frame = ReadPixelsTopRowFirst();
    SDL_GL_MakeCurrent(kitWindow_, kitContext_);
    return frame;
  }

 private:
  void DrawEach(const std::vector<SceneDraw>& draws);

  const TestPicture* pictures_[2];
  GLuint textures_[2] = {};
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SDL_Window* kitWindow_ = nullptr;
  SDL_GLContext kitContext_ = nullptr;
};

void Reference::DrawEach(const std::vector<SceneDraw>& draws) {
  const GLuint* textures = textures_;
  const TestPicture* const* pictures = pictures_;
  const float height = kHeight;
  glViewport(0, 0, kWidth, kHeight);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const SceneDraw& d : draws) {
    const float w = static_cast<float>(pictures[d.picture]->width);
    const float h = static_cast<float>(pictures[d.picture]->height);
    switch (d.kind) {
      case SceneDraw::View:
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(d.dx, -d.dy, 0);
        glTranslatef(kWidth / 2.0f, kHeight / 2.0f, 0);
        glRotatef(d.angle, 0, 0, 1);
        glScalef(d.zoom, d.zoom, 1);
        glTranslatef(-kWidth / 2.0f, -kHeight / 2.0f, 0);
        if (&d == &draws.front()) {
          glClearColor(0.5f, 0.5f, 0.5f, 1);
          glClear(GL_COLOR_BUFFER_BIT);
        }
        break;
      case SceneDraw::Plain:
      case SceneDraw::Blended:
        if (d.kind == SceneDraw::Blended) glEnable(GL_BLEND); else glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textures[d.picture]);
        glColor4f(1, 1, 1, 1);
        ReferenceQuad(d.dx, height - d.dy, d.dx + (d.sx2 - d.sx1), height - d.dy - (d.sy2 - d.sy1), d.sx1 / w,
                      d.sy1 / h, d.sx2 / w, d.sy2 / h);
        break;
      case SceneDraw::Effect: {
        const float halfWidth = (d.sx2 - d.sx1) / 2;
        const float halfHeight = (d.sy2 - d.sy1) / 2;
        glPushMatrix();
        glTranslatef(d.dx + halfWidth, height - (d.dy + halfHeight), 0);
        glRotatef(d.angle, 0, 0, 1);
        glScalef(d.zoom, d.zoom, 1);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textures[d.picture]);
        glColor4f(1, 1, 1, d.alpha);
        ReferenceQuad(-halfWidth, halfHeight, halfWidth, -halfHeight, d.sx1 / w, d.sy1 / h, d.sx2 / w, d.sy2 / h);
        glPopMatrix();
        break;
      }
      case SceneDraw::Fill:
        if (d.alpha < 1) glEnable(GL_BLEND); else glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glColor4f(d.r, d.g, d.b, d.alpha);
        ReferenceQuad(d.sx1, height - d.sy1, d.sx2, height - d.sy2, 0, 0, 0, 0);
        break;
    }
  }
  glFinish();
}

// The comparison scene's two pictures in the kit and in a reference of
// their own (OpenGL's frames unless a test asks for pixman's).
class Comparison : public Window {
 protected:
  // Frame `frame` through the kit and in the reference: what the window
  // shows, what the reference drew.
  void ShowFrame(int frame, std::vector<Rgba>& shown, std::vector<Rgba>& expected) {
    ThroughTheKit(*display, ComparisonScene(frame), kitPictures);
    display->Flip(false);
    shown = ShownFrame();
    expected = reference->Draw(ComparisonScene(frame));
  }

  void SetUpComparison() {
    LoadPicture(backdrop, backdropPixels, "backdrop.tga");
    LoadPicture(sprites, spritePixels, "sprites.tga");
    reference = std::make_unique<Reference>(referencePictures);
    ASSERT_TRUE(reference->Ready());
  }

  const TestPicture backdropPixels = PatternPicture(kWidth, kHeight, true);
  const TestPicture spritePixels = PatternPicture(320, 40, true);
  KGraphic backdrop;
  KGraphic sprites;
  KGraphic* kitPictures[2] = {&backdrop, &sprites};
  const TestPicture* referencePictures[2] = {&backdropPixels, &spritePixels};
  std::unique_ptr<Reference> reference;
};

class PixmanComparison : public Comparison {
 protected:
  PixmanComparison() { frames = "pixman"; }
};

// How many blended draws of the frame can reach a pixel.
int BlendedLayersAt(const kit::DrawList& frame, int x, int y) {
  int layers = 0;
  for (const kit::DrawCommand& command : frame)
    layers += command.kind == kit::DrawCommand::Kind::Quad && command.blended &&
              kit::CommandBounds(command, kWidth, kHeight).Meets({x, y, x + 1, y + 1});
  return layers;
}

// pixman's frames against the same reference: the comparison scene's
// pictures vary from pixel to pixel and in alpha, the worst case for
// both kinds of named pixels (see CompareBackEnds), and it stacks faded
// blended draws over pictures of every alpha: each back end rounds each
// blend its own way (pixman's pictures are premultiplied, rounded once at
// load), and where two or more stack the sum may come to 3/255.
TEST_F(PixmanComparison, PixmanGivesThePixelsOfOpenGlDrawingEachQuadOnItsOwn) {
  SetUpComparison();
  if (HasFatalFailure()) return;
  std::vector<Rgba> shown, expected;
  for (int frame = 0; frame < 7; ++frame) {
    ShowFrame(frame, shown, expected);
    const kit::DrawList& list = kit::CurrentDisplayImpl()->frames.Shown();
    const BackEndComparison comparison = CompareBackEnds(
        shown, expected, kWidth, kHeight, ScreenRect{0, 0, kWidth, kHeight}, list, kWidth, kHeight);
    EXPECT_LT(comparison.atTexelEdges, kWidth * kHeight / 500) << "frame " << frame;
    int stacked = 0;
    int other = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Rgba got = At(shown, x, y);
        const Rgba want = At(expected, x, y);
        const int difference =
            std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
        if (difference <= kChannelTolerance || SamplesATexelEdge(list, kWidth, kHeight, x, y)) continue;
        if (difference == kChannelTolerance + 1 && BlendedLayersAt(list, x, y) >= 2) {
          ++stacked;
        } else if (++other <= 5) {
          ADD_FAILURE() << "frame " << frame << ": at " << x << "," << y << " " << Describe(got)
                        << " instead of " << Describe(want);
        }
      }
    EXPECT_EQ(other, 0) << "frame " << frame;
    EXPECT_LT(stacked, 20) << "frame " << frame;
  }
}

TEST_F(Comparison, BatchedDrawingGivesThePixelsOfDrawingEachQuadOnItsOwn) {
  SetUpComparison();
  if (HasFatalFailure()) return;
  // Frame 0 is drawn whole, the others only where they differ from the
  // frame before them.
  std::vector<Rgba> shown, expected;
  for (int frame = 0; frame < 7; ++frame) {
    ShowFrame(frame, shown, expected);
    EXPECT_EQ(CountWrongPixels(shown, expected, "frame"), 0) << "frame " << frame;
  }
}

}  // namespace
