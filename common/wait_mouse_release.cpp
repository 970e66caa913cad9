#include "common/wait_mouse_release.h"

#include "platform/kit.h"

void WaitMouseRelease() {
  KDisplay* display = KDisplay::Current();
  // Without a window there are no events to pump and no button to release.
  if (!display) return;
  do {
    display->PumpMessages();
    // A closed window never reports the release: stop waiting for it.
  } while (KControls::MouseDown() && !display->IsClosed());
}
