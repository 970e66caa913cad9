/*
 * Draws the launcher window from LauncherState alone: the background, the lit entry's highlight,
 * the labels, and the ticks of the full-screen and online boxes with the notice that matches them.
 * A missing background, tick picture or font is skipped.
 */
#include "launcher/launcher_drawing.h"

#include <iterator>

namespace {

constexpr float BackgroundWidth = 640, BackgroundHeight = 480;
constexpr float TickSize = 20;
// Passed as the extra spacing argument of every text call.
constexpr int Spacing = 0;

// The notice under "Online scores", centred over the left part of the window.
constexpr int NoticeLeft = 0, NoticeRight = 150;
constexpr int NoticeLineY[] = {180, 195, 210};
// Both notices have as many lines as NoticeLineY has entries, because line i is drawn at
// NoticeLineY[i].
constexpr const char* OnlineNotice[] = {"The game will", "try to connect", "to internet."};
constexpr const char* OfflineNotice[] = {"The game won't", "try to connect", "to internet."};

KGraphic* HighlightPicture(const LauncherState& state, int slot) {
  // Out-of-range slots give null instead of indexing past highlightPictures.
  if (slot < 0 || slot >= HotSpotTableSize) return nullptr;
  return state.highlightPictures[slot].get();
}

void DrawLabels(const BitmapFont& font) {
  font.DrawText("Play FullScreen", 180, 155, Spacing);
  font.DrawTextCentred("Online scores", 20, 150, 155, Spacing);
  font.DrawText("Play", 174, 203, Spacing);
  font.DrawText("Quit", 256, 203, Spacing);
}

void DrawTickOn(const LauncherState& state, int entry) {
  const HotSpot& box = state.buttons.HotSpotTable[entry];
  // The tick is drawn as the tick picture's top-left 20 by 20, placed at the box entry's top-left
  // corner.
  if (state.tick) state.tick->DrawRegion(0, 0, TickSize, TickSize, box.x, box.y);
}

void DrawOnlineNotice(const BitmapFont& font, bool online) {
  // Both arrays have type const char*[3], so the conditional can bind a reference to either.
  const auto& lines = online ? OnlineNotice : OfflineNotice;
  for (size_t i = 0; i < std::size(lines); ++i) {
    font.DrawTextCentred(lines[i], NoticeLeft, NoticeRight, NoticeLineY[i], Spacing);
  }
}

}  // namespace

void DrawLauncher(const LauncherState& state) {
  // Only the top-left 320 x 240 of the background shows in the window.
  if (state.background) state.background->DrawRegion(0, 0, BackgroundWidth, BackgroundHeight, 0, 0);
  DrawLitHighlights(state.buttons, [&](int slot) { return HighlightPicture(state, slot); });
  if (state.LauncherFont) DrawLabels(*state.LauncherFont);
  // The full-screen box is ticked when windowed is 0.
  if (state.prefs.windowed == 0) DrawTickOn(state, LauncherEntry::FullScreenBox);
  // Only exactly 1 counts as on here; the game treats any non-zero as on.
  const bool online = state.prefs.online == 1;
  if (online) DrawTickOn(state, LauncherEntry::OnlineBox);
  // A notice is always drawn; the same online flag picks its wording.
  if (state.LauncherFont) DrawOnlineNotice(*state.LauncherFont, online);
}
