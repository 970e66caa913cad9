/*
 * Draws the focus frame as four white fills at 0.8 alpha, each two pixels thick.
 */
#include "common/focus_frame.h"

#include "platform/kit.h"

namespace {
constexpr float Edge = 2, Alpha = 0.8f;
}

void DrawFocusFrame(float left, float top, float right, float bottom) {
  KGraphic::FillRect(left, top, right, top + Edge, 1, 1, 1, Alpha);
  KGraphic::FillRect(left, bottom - Edge, right, bottom, 1, 1, 1, Alpha);
  // The side edges span the full height, so each corner gets two fills.
  KGraphic::FillRect(left, top, left + Edge, bottom, 1, 1, 1, Alpha);
  KGraphic::FillRect(right - Edge, top, right, bottom, 1, 1, 1, Alpha);
}
