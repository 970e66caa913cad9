// KDisplay, KitStartUp/KitShutDown and the board transform of the fake kit:
// no window; frames are recorded and the manual clock moves per Flip.
#include "game/screens/board_transform.h"
#include "platform/kit.h"
#include "tests/fake_kit/fake_kit_state.h"

using FakeKit::detail::Get;

// No window state is kept.
struct KDisplay::Impl {};

void KitStartUp() { Get().log.startUps++; }
void KitShutDown() { Get().log.shutDowns++; }

// The newest display becomes current; Current() returns it until it is destroyed.
KDisplay::KDisplay() : impl_(new Impl) { Get().currentDisplay = this; }

// As in the real kit, presses made on a window do not carry over to the next.
KDisplay::~KDisplay() {
  // Current is cleared only when it is still this display, so destroying an older display leaves a
  // newer one current.
  if (Get().currentDisplay == this) Get().currentDisplay = nullptr;
  Get().latches.ForgetPresses();
  Get().pressLookedAt.reset();
  delete impl_;
}

// Tests force a failure through displayCreateFails; on success the requested mode is recorded,
// with a null title stored as "".
bool KDisplay::Create(int width, int height, int depth, bool windowed, const char* title) {
  if (Get().displayCreateFails) return false;
  Get().display = {true, width, height, depth, windowed, title ? title : ""};
  Get().latches.ForgetPresses();
  Get().pressLookedAt.reset();
  return true;
}

bool KDisplay::IsHardwareAccelerated() const { return Get().hardwareAccelerated; }

void KDisplay::Flip(bool) {
  FakeKit::detail::State& s = Get();
  // The frame's draws move into frames; clear() then leaves draws empty, because a moved-from
  // vector is only valid but unspecified.
  s.log.frames.push_back(std::move(s.log.draws));
  s.log.draws.clear();
  auto& frames = s.log.frames;
  // Once frames reach twice MaxFramesKept, the oldest MaxFramesKept are dropped; with 100 kept,
  // reaching 200 frames drops back to 100.
  if (frames.size() >= 2 * FakeKit::MaxFramesKept) {
    frames.erase(frames.begin(), frames.begin() + FakeKit::MaxFramesKept);
  }
  s.log.flips++;
  // The manual clock moves by clockPerFlip for each frame shown, so game time follows flips, not
  // real time.
  s.clock += s.clockPerFlip;
  FakeKit::detail::FramePump();
  s.latches.NoteFrameShown();
  s.pressLookedAt.reset();
}

// A stop request counts as a closed window.
bool KDisplay::IsClosed() const { return Get().closed || Get().stopRequested; }
void KDisplay::Quit() { Get().closed = true; }
void KDisplay::PumpMessages() { FakeKit::detail::WaitPump(); }

void KDisplay::SetClearColor(float r, float g, float b, float a) {
  float* color = Get().log.clearColor;
  color[0] = r;
  color[1] = g;
  color[2] = b;
  color[3] = a;
}

void KDisplay::SetView(float dx, float dy, float angle, float zoom, bool clear) {
  // Setting a view clears any board transform set before it.
  Get().boardTransform = {};
  FakeKit::DrawCall view;
  view.kind = FakeKit::DrawKind::View;
  view.dx = dx;
  view.dy = dy;
  view.angle = angle;
  view.zoom = zoom;
  view.clear = clear;
  FakeKit::detail::RecordDraw(view);
}

void KDisplay::ResetView() { SetView(0, 0, 0, 1.0f, false); }

KDisplay* KDisplay::Current() { return Get().currentDisplay; }

void SetBoardTransform(float angle, float zoom) { Get().boardTransform = {true, angle, zoom}; }
