#include "common/wait_mouse_release.h"

#include "platform/kit.h"

void WaitMouseRelease() {
  KDisplay* display = KDisplay::Current();
  do {
    if (display) display->PumpMessages();
  } while (KControls::MouseDown());
}
