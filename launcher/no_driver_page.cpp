#include "launcher/no_driver_page.h"

#include "common/local_score_server.h"
#include "common/service_hosts.h"
#include "common/wait_mouse_release.h"
#include "platform/kit.h"

namespace {

constexpr float PageWidth = 640, PageHeight = 480;

// The page's download button, both ends included.
constexpr int DownloadLeft = 504, DownloadRight = 638;
constexpr int DownloadTop = 362, DownloadBottom = 479;

bool OnDownloadButton(int x, int y) {
  return x >= DownloadLeft && x <= DownloadRight && y >= DownloadTop && y <= DownloadBottom;
}

}  // namespace

std::string DriverPageAddress() {
  return std::string("http://") + DriverPageHostInUse() + "/download.php?name=nodriver";
}

bool ShowNoDriverPage(KDisplay& display) {
  {
    KGraphic page;
    // A missing page still waits for the click: the player can go on.
    page.Load(KFiles::ExePath("gfx\\page1.jpg").c_str(), true, false, true);
    display.ResetView();
    // Twice, so that both buffers hold the page.
    for (int shown = 0; shown < 2; ++shown) {
      page.DrawRegion(0, 0, PageWidth, PageHeight, 0, 0);
      display.Flip(true);
    }
    // Closing the window ends the wait too; the pointer is then judged where
    // it is, as a click would be.
    while (!KControls::MouseDown() && !display.IsClosed()) display.PumpMessages();
  }
  // Asked to end (a signal, not a click): the launcher ends, opening nothing.
  if (KitStopRequested()) return true;
  const bool onDownload = OnDownloadButton(KControls::MouseX(), KControls::MouseY());
  // The probe window goes next: the press is let go while the window is
  // still there to receive the release. Let go later, it would reach no
  // window of ours, and SDL would keep the button down and swallow the next
  // press, the first one on the launcher window.
  WaitMouseRelease();
  if (!onDownload) return false;
  // The bundled score server also serves the driver page.
  EnsureLocalScoreServer(DriverPageHostInUse());
  KFiles::Open(DriverPageAddress().c_str(), true);
  return true;
}
