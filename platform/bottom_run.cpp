#include "platform/bottom_run.h"

#include <algorithm>

namespace kit {

namespace {

// A run is worth keeping when drawing it covers this many screens' worth of
// pixels: a copy of an area costs about as much as one opaque layer over it.
constexpr double kScreensWorthKeeping = 1.5;
// ...and when frames change in large areas: small ones (a pointer, a digit)
// cost little to draw through, and less than keeping the run up to date.
constexpr double kLargeChange = 0.25;

// The draws at the bottom that both lists share and that give the same
// pixels in the kept picture as in the window.
std::size_t SharedAtBottom(const DrawList& a, const DrawList& b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t shared = 0;
  while (shared < shorter && a[shared] == b[shared] && PlacedOnWholePixels(a[shared])) ++shared;
  return shared;
}

}  // namespace

void BottomRun::Reset() {
  run_.clear();
  lastShared_ = 0;
}

std::size_t BottomRun::HeldOf(const DrawList& frame) const {
  if (run_.empty() || frame.size() < run_.size()) return 0;
  return std::equal(run_.begin(), run_.end(), frame.begin()) ? run_.size() : 0;
}

BottomRun::Growth BottomRun::Update(const DrawList& before, const DrawList& frame, double changedShare,
                                    int width, int height) {
  // Kept only what the last frames have all shared: a run that changes
  // every frame would cost a render more each time.
  const std::size_t shared = SharedAtBottom(before, frame);
  const std::size_t stable = std::min(shared, lastShared_);
  lastShared_ = shared;
  const std::size_t held = HeldOf(frame);
  if (held == 0) run_.clear();
  if (stable <= held || changedShare < kLargeChange) return {};
  double screens = 0;
  for (std::size_t i = 0; i < stable; ++i)
    screens += static_cast<double>(CommandBounds(frame[i], width, height).Area()) / (width * height);
  if (screens < kScreensWorthKeeping) return {};
  // What is held already stays; the draws after it go on top.
  run_.assign(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(stable));
  return {held, stable};
}

}  // namespace kit
