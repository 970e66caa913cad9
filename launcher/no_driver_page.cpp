#include "launcher/no_driver_page.h"

#include <iterator>

#include "common/focus_frame.h"
#include "common/local_score_server.h"
#include "common/menu_keys.h"
#include "common/service_hosts.h"
#include "common/wait_mouse_release.h"
#include "platform/kit.h"

namespace {

constexpr float PageWidth = 640, PageHeight = 480;

// The page's buttons, both ends included, in one band: the keys' round goes
// from "continue anyway" to the download button.
constexpr int ButtonTop = 362, ButtonBottom = 479;
struct PageButton {
  int left, right;
};
constexpr PageButton PageButtons[] = {{334, 459}, {504, 638}};
constexpr int DownloadButton = 1;  // the second of the two
constexpr int NoFocus = -1;

bool OnDownloadButton(int x, int y) {
  const PageButton& download = PageButtons[DownloadButton];
  return x >= download.left && x <= download.right && y >= ButtonTop && y <= ButtonBottom;
}

// The page, with a frame round the button the keys lit (the page has no
// pointer and no hover picture to show it otherwise).
void ShowPage(KDisplay& display, KGraphic& page, int focus) {
  page.DrawRegion(0, 0, PageWidth, PageHeight, 0, 0);
  if (focus != NoFocus) {
    const PageButton& button = PageButtons[focus];
    DrawFocusFrame(static_cast<float>(button.left), ButtonTop, static_cast<float>(button.right + 1),
                   ButtonBottom + 1);
  }
  display.Flip(true);
}

// Waits for a press of the button or of Enter or Space on a button the
// arrows or Tab lit, or for the window's closing. The button the keys
// pressed, or NoFocus when the mouse's press or the closing ended the wait.
int WaitForChoice(KDisplay& display, KGraphic& page) {
  int focus = NoFocus;
  while (!KControls::MouseDown() && !display.IsClosed()) {
    display.PumpMessages();
    const MenuKeys keys = ReadMenuKeys();
    if (keys.step != 0) {
      focus = StepRound(focus, keys.step, static_cast<int>(std::size(PageButtons)));
      ShowPage(display, page, focus);
    }
    if (keys.press && focus != NoFocus) return focus;
  }
  return NoFocus;
}

}  // namespace

std::string DriverPageAddress() {
  return std::string("http://") + DriverPageHostInUse() + "/download.php?name=nodriver";
}

bool ShowNoDriverPage(KDisplay& display) {
  int keyChoice = NoFocus;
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
    keyChoice = WaitForChoice(display, page);
  }
  // Asked to end (a signal, not a click): the launcher ends, opening nothing.
  if (KitStopRequested()) return true;
  const bool onDownload = keyChoice == NoFocus ? OnDownloadButton(KControls::MouseX(), KControls::MouseY())
                                               : keyChoice == DownloadButton;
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
