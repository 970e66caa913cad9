#include <GL/gl.h>

#include "game/screens/board_transform.h"

namespace {

// The game's screen, and the board's centre on it before the shift.
constexpr double kScreenWidth = 640;
constexpr double kScreenHeight = 480;
constexpr float kCentreX = 320;
constexpr float kCentreY = 240;
// The board sits this far right of the screen's centre, leaving room for
// the side panel.
constexpr float kBoardShiftX = 76;

}  // namespace

void SetBoardTransform(float angle, float zoom) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kScreenWidth, 0, kScreenHeight, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(kBoardShiftX, 0, 0);
  glTranslatef(kCentreX, kCentreY, 0);
  glRotatef(angle, 0, 0, 1);
  // The board is flat: depth is squashed to the screen plane.
  glScalef(zoom, zoom, 0);
  glTranslatef(-kCentreX, -kCentreY, 0);
}
