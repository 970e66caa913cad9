// Whether a window manager runs on the display the windows go to.
#pragma once

namespace kit {

// On X: whether the root window names a window manager
// (_NET_SUPPORTING_WM_CHECK). Without one nobody carries out a full-screen
// request, and SDL waits a tenth of a second for the answer before it goes
// on. Elsewhere true. The video subsystem must be started.
bool WindowManagerRuns();

}  // namespace kit
