#include "launcher/no_driver_page.h"

#include "common/focus_frame.h"
#include "common/frame_input.h"
#include "common/hover_focus.h"
#include "common/local_score_server.h"
#include "common/service_hosts.h"
#include "common/wait_mouse_release.h"
#include "platform/kit.h"

namespace {

constexpr float PageWidth = 640, PageHeight = 480;

// The page's two buttons, in one band at the bottom, both edges included:
// "continue anyway" and the driver download. The keys' round goes from the
// first to the second.
constexpr int16_t ContinueButton = 1, DownloadButton = 2;
constexpr int16_t ButtonTop = 362, ButtonHeight = 117;
constexpr int16_t ContinueLeft = 334, ContinueWidth = 125;
constexpr int16_t DownloadLeft = 504, DownloadWidth = 134;
constexpr int FocusOrder[] = {ContinueButton, DownloadButton};

ScreenButtons PageButtons() {
  ScreenButtons buttons;
  // The page's own picture shows them: no highlight pictures.
  SetHotSpot(buttons, ContinueButton, 0, 0, ContinueWidth, ButtonHeight, ContinueLeft, ButtonTop, 1, 0, 0);
  SetHotSpot(buttons, DownloadButton, 0, 0, DownloadWidth, ButtonHeight, DownloadLeft, ButtonTop, 1, 0, 0);
  buttons.HotSpotCount = DownloadButton + 1;
  return buttons;
}

// The page, with a frame round the button the keys lit (the page has no
// pointer and no hover picture to show it otherwise).
void ShowPage(KDisplay& display, KGraphic& page, const ScreenButtons& buttons) {
  page.DrawRegion(0, 0, PageWidth, PageHeight, 0, 0);
  if (buttons.HoverIndex > 0) {
    const HotSpot& lit = buttons.HotSpotTable[buttons.HoverIndex];
    DrawFocusFrame(lit.x, lit.y, lit.x + lit.width + 1, lit.y + lit.height + 1);
  }
  display.Flip(true);
}

// Waits for a press of the button or of Enter or Space on a button the
// arrows or Tab lit, or for the window's closing. The button the keys
// pressed, or 0 when the mouse's press or the closing ended the wait.
int WaitForChoice(KDisplay& display, KGraphic& page, ScreenButtons& buttons) {
  while (!KControls::MouseDown() && !display.IsClosed()) {
    display.PumpMessages();
    const FrameKeys keys = ReadFrameKeys();
    const int step = FocusStep(keys);
    if (step != 0) {
      FocusEntry(buttons, StepFocus(buttons, FocusOrder, step));
      ShowPage(display, page, buttons);
    }
    if (keys.press && buttons.HoverIndex > 0) return buttons.HoverIndex;
  }
  return 0;
}

}  // namespace

std::string DriverPageAddress() {
  return std::string("http://") + DriverPageHostInUse() + "/download.php?name=nodriver";
}

bool ShowNoDriverPage(KDisplay& display) {
  ScreenButtons buttons = PageButtons();
  int keyChoice = 0;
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
    keyChoice = WaitForChoice(display, page, buttons);
  }
  // Asked to end (a signal, not a click): the launcher ends, opening nothing.
  if (KitStopRequested()) return true;
  const int chosen = keyChoice > 0 ? keyChoice : HotSpotAt(buttons, KControls::MouseX(), KControls::MouseY());
  const bool onDownload = chosen == DownloadButton;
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
