#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <string>

#include "platform/back_end.h"
#include "platform/frame_recording.h"
#include "platform/kit_internal.h"
#include "platform/window_identity.h"
#include "platform/letterbox.h"

namespace {

// How long a window in the background sleeps between looks at its events.
constexpr int kBackgroundWaitMs = 100;

kit::DisplayState& Displays() { return kit::State().display; }

bool IsInBackground(const KDisplay::Impl& impl) {
  const Uint32 flags = SDL_GetWindowFlags(impl.window);
  return impl.inBackground || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// Events after which the window may no longer show the frame it was given,
// so the next flip shows it again even when nothing in it changed.
void NoteWindowChange(KDisplay::Impl& impl, Uint8 what) {
  switch (what) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_RESTORED:
      if (impl.pixmanFrames) {
        impl.pixmanFrames->WindowExposed();
      } else {
        impl.presenter.WindowExposed();
      }
      break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (impl.pixmanFrames) {
        impl.pixmanFrames->WindowResized();
      } else {
        impl.presenter.WindowResized();
      }
      break;
    default:
      break;
  }
}

void HandleEvent(const SDL_Event& event) {
  KDisplay::Impl* current = Displays().currentImpl;
  if (!current) return;
  KDisplay::Impl& impl = *current;
  switch (event.type) {
    case SDL_QUIT:
      impl.closed = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) impl.closed = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) impl.inBackground = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) impl.inBackground = false;
      NoteWindowChange(impl, event.window.event);
      break;
    default:
      break;
  }
}

}  // namespace

namespace kit {

const FrameBufferCalls& FrameBuffers() { return Displays().frameBuffers; }

KDisplay::Impl* CurrentDisplayImpl() { return Displays().currentImpl; }

bool ProcessOnePendingEvent() {
  SDL_Event event;
  if (!SDL_PollEvent(&event)) return false;
  NoteInputEvent(event);
  HandleEvent(event);
  return true;
}

void ProcessPendingEvents() {
  while (ProcessOnePendingEvent()) {
  }
}

}  // namespace kit

namespace {

void ShowOpenGlFailure(const char* what) {
  KFiles::MessageBox("OpenGL", what);
}

void WaitWhileInBackground(KDisplay::Impl& impl) {
  while (!impl.closed && !KitStopRequested() && IsInBackground(impl)) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) {
      kit::NoteInputEvent(event);
      HandleEvent(event);
    }
  }
}

// The window, captioned, with the game's icon. `openGl` for OpenGL frames,
// otherwise for pixman's.
SDL_Window* MakeWindow(const KDisplay::Impl& impl, bool windowed, const char* title, bool openGl) {
  SDL_Window* window = kit::MakeGameWindow(impl.width, impl.height, windowed, title ? title : "", openGl);
  if (!window) {
    std::fprintf(stderr, "The window could not be made: %s\n", SDL_GetError());
    return nullptr;
  }
  kit::SetApplicationIcon(window);
  return window;
}

void DestroyWindow(KDisplay::Impl& impl) {
  if (impl.pixmanFrames) {
    impl.frames.Release();
    impl.pixmanFrames.reset();
  }
  if (impl.context) {
    SDL_GL_MakeCurrent(impl.window, impl.context);
    // The kept frames hold their pictures' textures, which go with the context.
    impl.frames.Release();
    impl.presenter.Stop();
    SDL_GL_DeleteContext(impl.context);
  }
  if (impl.window) {
    SDL_DestroyWindow(impl.window);
    kit::ForgetPresses();
  }
  impl.window = nullptr;
  impl.context = nullptr;
}

}  // namespace

KDisplay::KDisplay() : impl_(new Impl) {}

KDisplay::~KDisplay() {
  DestroyWindow(*impl_);
  kit::DisplayState& displays = Displays();
  if (displays.current == this) {
    displays.current = nullptr;
    displays.currentImpl = nullptr;
  }
  delete impl_;
}

namespace {

// An OpenGL window and context, as the kit's frames have always had; false
// (after a message box for OpenGL failures) when either cannot be made.
bool CreateOpenGlWindow(KDisplay::Impl& impl, bool windowed, const char* title) {
  // OpenGL stays loaded for the whole run once loaded, not just while a
  // window is open, so a window closed and opened again finds the same driver.
  kit::KitState& state = kit::State();
  if (!state.openGlLoaded && SDL_GL_LoadLibrary(nullptr) == 0) state.openGlLoaded = true;
  impl.window = MakeWindow(impl, windowed, title, true);
  if (!impl.window) return false;
  impl.context = SDL_GL_CreateContext(impl.window);
  if (!impl.context) {
    std::fprintf(stderr, "OpenGL: %s\n", SDL_GetError());
    ShowOpenGlFailure("Could not initialize openGL");
    DestroyWindow(impl);
    return false;
  }
  SDL_GL_MakeCurrent(impl.window, impl.context);
  // Vertical sync where the driver offers it; the frame pacing in Flip
  // keeps its own minimum either way.
  SDL_GL_SetSwapInterval(1);
  if (!kit::LookUpFrameBufferCalls(Displays().frameBuffers) ||
      !impl.presenter.Start(impl.window, impl.width, impl.height)) {
    ShowOpenGlFailure("Could not initialize openGL render targets");
    DestroyWindow(impl);
    return false;
  }
  return true;
}

// A window for frames composed with pixman; false when it gets no surface
// that pixman can draw into.
bool CreatePixmanWindow(KDisplay::Impl& impl, bool windowed, const char* title) {
  impl.window = MakeWindow(impl, windowed, title, false);
  if (!impl.window) return false;
  impl.pixmanFrames = kit::StartPixmanFrames(impl.window, impl.width, impl.height);
  if (!impl.pixmanFrames) {
    std::fprintf(stderr, "No window surface to compose frames on: %s\n", SDL_GetError());
    DestroyWindow(impl);
    return false;
  }
  return true;
}

// The renderer's names, read from the current context.
kit::RendererNames CurrentRendererNames() {
  return {reinterpret_cast<const char*>(glGetString(GL_VENDOR)),
          reinterpret_cast<const char*>(glGetString(GL_RENDERER))};
}

}  // namespace

bool KDisplay::Create(int width, int height, int /*depth*/, bool windowed, const char* title) {
  if (!kit::State().started) KitStartUp();
  if (!kit::State().videoUp || width <= 0 || height <= 0) return false;
  DestroyWindow(*impl_);
  impl_->width = width;
  impl_->height = height;
  impl_->closed = false;
  impl_->inBackground = false;

  // Where the signs show software, no OpenGL is loaded at all. Elsewhere an
  // OpenGL window comes first, and a software renderer in it gives way to
  // a pixman window before the first frame.
  kit::FrameChoice choice = kit::ChooseFramesHere(nullptr);
  if (choice.step == kit::FrameChoice::Step::AskRenderer) {
    if (!CreateOpenGlWindow(*impl_, windowed, title)) return false;
    const kit::RendererNames names = CurrentRendererNames();
    choice = kit::ChooseFramesHere(&names);
    if (choice.step == kit::FrameChoice::Step::Pixman) DestroyWindow(*impl_);
  }
  impl_->hardwareAccelerated = choice.hardwareAccelerated;
  if (choice.step == kit::FrameChoice::Step::Pixman && !CreatePixmanWindow(*impl_, windowed, title)) {
    // Without a surface for pixman, OpenGL draws whatever it is.
    if (!CreateOpenGlWindow(*impl_, windowed, title)) return false;
    const kit::RendererNames names = CurrentRendererNames();
    impl_->hardwareAccelerated = kit::ChooseFramesHere(&names).hardwareAccelerated;
  }

  Displays().current = this;
  Displays().currentImpl = impl_;
  kit::ForgetPresses();
  if (impl_->context) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Every textured draw of the kit modulates by the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
  // Both kept frames start black: a grab before the first flip shows black too.
  impl_->frames.Reset();
  ResetView();
  return true;
}

bool KDisplay::IsHardwareAccelerated() const { return impl_->hardwareAccelerated; }

void KDisplay::Flip(bool waitWhileInactive) {
  if (!impl_->window) return;
  if (kit::FrameRecorder* recorder = kit::Recorder()) recorder->Flip();
  const kit::DrawList& before = impl_->frames.Show(impl_->width, impl_->height);
  if (impl_->pixmanFrames) {
    impl_->pixmanFrames->Show(before, impl_->frames.Shown());
  } else {
    impl_->presenter.Show(before, impl_->frames.Shown());
  }
  kit::PaceFrame(*impl_);
  // The presses that came while this frame was made are dated by it.
  kit::ProcessPendingEvents();
  kit::NoteFrameShown();
  if (waitWhileInactive) WaitWhileInBackground(*impl_);
}

// A request to end (a signal) closes every display: each loop that ends on a
// closed window ends on it too.
bool KDisplay::IsClosed() const { return impl_->closed || KitStopRequested(); }

void KDisplay::Quit() {
  // SDL needs no quit message of its own: the flag is what the loops test.
  impl_->closed = true;
}

void KDisplay::PumpMessages() {
  // A loop that pumps until something happens must not burn a core.
  if (!kit::ProcessOnePendingEvent()) SDL_Delay(2);
}

void KDisplay::SetClearColor(float r, float g, float b, float a) {
  if (kit::FrameRecorder* recorder = kit::Recorder()) recorder->ClearColour(r, g, b, a);
  impl_->clearColour[0] = r;
  impl_->clearColour[1] = g;
  impl_->clearColour[2] = b;
  impl_->clearColour[3] = a;
}

void KDisplay::SetView(float dx, float dy, float angle, float zoom, bool clear) {
  if (!impl_->window) return;
  if (kit::FrameRecorder* recorder = kit::Recorder()) recorder->View(dx, dy, angle, zoom, clear);
  impl_->view = kit::DrawView{dx, dy, angle, zoom};
  if (clear) impl_->frames.Clear(impl_->clearColour);
}

void KDisplay::ResetView() { SetView(0, 0, 0, 1.0f, false); }

KDisplay* KDisplay::Current() { return Displays().current; }

namespace kit {

void PointerInLogicalPixels(int& x, int& y) {
  int windowX = 0;
  int windowY = 0;
  SDL_GetMouseState(&windowX, &windowY);
  WindowPointInLogicalPixels(windowX, windowY, x, y);
}

void WindowPointInLogicalPixels(int windowX, int windowY, int& x, int& y) {
  const KDisplay::Impl* current = Displays().currentImpl;
  if (!current || !current->window) {
    x = windowX;
    y = windowY;
    return;
  }
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(current->window, &windowWidth, &windowHeight);
  const ScreenRect rect = FitPicture(current->width, current->height, windowWidth, windowHeight);
  x = WindowToLogical(windowX, rect.x, rect.width, current->width);
  y = WindowToLogical(windowY, rect.y, rect.height, current->height);
}

}  // namespace kit
