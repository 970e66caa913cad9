#include "launcher/no_driver_page.h"

#include "common/local_score_server.h"
#include "common/service_hosts.h"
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
  if (!OnDownloadButton(KControls::MouseX(), KControls::MouseY())) return false;
  // The bundled score server also serves the driver page.
  EnsureLocalScoreServer(DriverPageHostInUse());
  KFiles::Open(DriverPageAddress().c_str(), true);
  return true;
}
