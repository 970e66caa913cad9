#include "common/wait_mouse_release.h"

#include "platform/kit.h"

void WaitMouseRelease() {
  KDisplay* display = KDisplay::Current();
  // Without a window there are no events to pump and no button to release.
  if (!display) return;
  // The button as it is now, not a look: a click that came and went before
  // the press was acted on ends the wait at once, and a new press made
  // during the wait is kept for the next look.
  do {
    display->PumpMessages();
    // A closed window never reports the release: stop waiting for it.
  } while (KControls::MouseStillDown() && !display->IsClosed());
}
