#include "game/screens/board_transform.h"

#include "platform/kit.h"

namespace {

// The board sits this far right of the screen's centre, leaving room for
// the side panel.
constexpr float kBoardShiftX = 76;

}  // namespace

// The screen view turned and scaled about the screen's centre, then moved
// right: the board turns about its own centre, (396, 240) on the screen.
void SetBoardTransform(float angle, float zoom) {
  if (KDisplay* display = KDisplay::Current()) display->SetView(kBoardShiftX, 0, angle, zoom, false);
}
