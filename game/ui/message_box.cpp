#include "game/ui/message_box.h"

#include "game/layout/screen_layout.h"
#include "game/ui/pieces.h"

BoxOverLastFrame::BoxOverLastFrame() { lastFrame_.GrabScreen(); }

void BoxOverLastFrame::Draw(KDisplay* display, KGraphic* ballSheet, bool withNameField) {
  using namespace Layout::MessageBox;
  if (display) display->ResetView();
  lastFrame_.DrawRegion(0, 0, Layout::ScreenWidth, Layout::ScreenHeight, 0, 0);
  // Each middle piece of the field right after the box's piece at the same x,
  // the field's ends after the box's ends: the field lies on top of the box.
  for (int i = 0; i < MiddleCount; ++i) {
    DrawRegionBlendedAt(ballSheet, Middle.source, Middle.x + MiddleStep * i, Middle.y);
    if (withNameField) DrawRegionBlendedAt(ballSheet, FieldMiddle.source, FieldMiddle.x + MiddleStep * i, FieldMiddle.y);
  }
  DrawPieceBlended(ballSheet, LeftEnd);
  DrawPieceBlended(ballSheet, RightEnd);
  if (withNameField) {
    DrawPieceBlended(ballSheet, FieldLeftEnd);
    DrawPieceBlended(ballSheet, FieldRightEnd);
  }
}
