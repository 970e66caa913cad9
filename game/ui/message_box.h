// A message box over a picture of the last shown frame: the one look of the
// end-of-game box and of the "WELL DONE" screen. The frame is grabbed when the
// box is made and released with it.
#pragma once

#include "platform/kit.h"

class BoxOverLastFrame {
 public:
  BoxOverLastFrame();

  // One pass of the box's own frame: the view reset, the frozen frame over
  // the whole screen, the box from the ball sheet and, when a name is to be
  // typed, the name field on top of it. The caller writes its lines and flips.
  void Draw(KDisplay* display, KGraphic* ballSheet, bool withNameField);

 private:
  KGraphic lastFrame_;
};
