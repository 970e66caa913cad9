/*
 * Runs the mode-select screen. EnterModeSelect loads its picture and music and sets its buttons.
 * Each frame, ModeSelectFrame draws the back strip, one of two title banners, the mode panels and
 * the hovered mode's hint. HandleModeSelectInput turns key focus, presses and the gamepad's back
 * key into a chosen mode or a change of screen. The banners switch on GameState::ScreenTimer,
 * which nothing here resets on entry, and change size on MenuAnimation's BannerTimer and
 * BannerStepDelay.
 */
#include "game/screens/mode_select_screen.h"

#include <array>

#include "game/board/game_start.h"
#include "game/layout/screen_layout.h"
#include "game/ui/pieces.h"

namespace {

using namespace Layout::ModeSelect;

constexpr uint32_t BannerSwitchPeriod = 5000;
// Step 100 is full size; later steps shrink the banner again, so step 150 draws it at half size.
constexpr int16_t BannerFullStep = 100;
// The pause, in the now stamp's units, between steps while the banner grows or shrinks.
constexpr int16_t BannerStepDelay = 10;
// The longer pause at step 100 that holds the banner at full size.
constexpr int16_t BannerHoldDelay = 750;

// The keys' round over the buttons, top to bottom.
constexpr int FocusOrder[] = {TimeAttack, TopScore, Puzzle, Back};

struct ModeHint {
  const char* first;
  const char* second;
  int y;  // of the first line; the second is 20 pixels lower
};

// Read at the hovered index minus TimeAttack, so TimeAttack, TopScore and Puzzle must be
// consecutive, in this order.
constexpr std::array<ModeHint, 3> ModeHints = {{
    {"PLAY AGAINST THE TIME IN THIS MODE", "BE QUICKER THAN THE OTHERS!", 120},
    {"TRY TO MAKE MORE POINTS POSSIBLE", "AND BEAT THE ONLINE HIGHSCORES!", 240},
    {"GO THROUGH SEVERAL PUZZLE LEVELS", "WITH INCREASING DIFFICULTY", 360},
}};

// The two title banners take turns: every five seconds the other one grows
// from nothing, holds at full size, then shrinks away.
void AdvanceBanners(GameState& game, uint32_t now) {
  MenuAnimation& menu = game.menu;
  // On a switch the other banner starts again from step 0, that is, from nothing.
  if (now - game.ScreenTimer > BannerSwitchPeriod) {
    menu.BannerToggle = !menu.BannerToggle;
    game.ScreenTimer = now;
    menu.BannerStep = 0;
  }
  // At most one step per frame, however long the frame was; each step puts the short delay back,
  // which ends the hold.
  if (now - menu.BannerTimer > static_cast<uint32_t>(menu.BannerStepDelay)) {
    menu.BannerTimer = now;
    menu.BannerStep = static_cast<int16_t>(menu.BannerStep + 1);
    menu.BannerStepDelay = BannerStepDelay;
  }
  // On reaching 100, the next step waits for the hold delay before shrinking begins at 101.
  if (menu.BannerStep == BannerFullStep) menu.BannerStepDelay = BannerHoldDelay;
}

void DrawBanner(const GameState& game) {
  const MenuAnimation& menu = game.menu;
  // Step 40 draws at 0.4 while growing; step 130 draws at 0.7 while shrinking, reaching 0 at step
  // 200.
  const float scale = menu.BannerStep < BannerFullStep ? static_cast<float>(menu.BannerStep) / 100.0f
                                                       : static_cast<float>(200 - menu.BannerStep) / 100.0f;
  KGraphic* select = SlotImage(game.images, Layout::Slot::Select);
  // Without the picture no banner is drawn.
  if (!select) return;
  const Layout::Piece& banner = menu.BannerToggle ? BannerA : BannerB;
  select->DrawRegionFx(banner.source.x1, banner.source.y1, banner.source.x2, banner.source.y2, banner.x, banner.y,
                       0, scale, scale);
}

void DrawModePanels(const GameState& game) {
  KGraphic* select = SlotImage(game.images, Layout::Slot::Select);
  for (const Layout::Piece& piece : ModePictures) DrawPiece(select, piece);
  for (const Layout::Piece& piece : ModeTitles) DrawPiece(select, piece);
}

void DrawModeHint(const GameState& game) {
  const int hovered = game.buttons.HoverIndex;
  // Only the three mode buttons have hints; Back and no hover draw nothing.
  if (hovered < TimeAttack || hovered > Puzzle) return;
  const ModeHint& hint = ModeHints[hovered - TimeAttack];
  game.MenuFont.DrawTextCentred(hint.first, 160, Layout::ScreenWidth, hint.y, 0);
  game.MenuFont.DrawTextCentred(hint.second, 160, Layout::ScreenWidth, hint.y + 20, 0);
}

GameMode ModeOfButton(int button) {
  switch (button) {
    case TimeAttack: return GameMode::TimeAttack;
    case TopScore: return GameMode::TopScore;
    case Puzzle: return GameMode::Puzzle;
  }
  // GameMode::None for any index that is not a mode button.
  return GameMode::None;
}

}  // namespace

void EnterModeSelect(GameState& game) {
  StartMusic(game.music, MusicSlot::ModeSelect, "snd\\Select.ogg");
  ApplyVolumes(game.options);
  LoadSlotImage(game.images, Layout::Slot::Select, "gfx\\select.jpg");
  for (const Layout::ButtonPlace& place : ModeButtons) SetButton(game.buttons, place);
  SetButton(game.buttons, BackButton);
  // The hot-spot count is set once all buttons are in place.
  game.buttons.HotSpotCount = HotSpotCount;
}

void ModeSelectFrame(GameState& game, const FrameInput& frame) {
  DrawPiece(SlotImage(game.images, Layout::Slot::Select), BackStrip);
  AdvanceBanners(game, frame.now);
  DrawBanner(game);
  DrawModePanels(game);
  DrawModeHint(game);
  DrawHoverHighlight(game.buttons, game.images);
}

ScreenChange HandleModeSelectInput(GameState& game, const FrameInput& frame) {
  bool newHover = TakeMenuKeys(game.buttons, frame.keys, FocusOrder);
  int button = PressedEntry(game.buttons, frame);
  // The gamepad's B is the back button's press.
  if (frame.keys.back) {
    // FocusEntry comes first in the OR so that it is always called, and the cue sounds if either
    // the keys or this call moved the focus.
    newHover = FocusEntry(game.buttons, Back) || newHover;
    // The back key wins over any other press made in the same frame.
    button = Back;
  }
  if (newHover) PlayCue(game.effects, Cue::ButtonHovered);
  if (button <= 0) return ScreenChange::None;
  PlayCue(game.effects, Cue::ButtonPressed);
  if (button == Back) return ScreenChange::ToMainMenu;
  const GameMode mode = ModeOfButton(button);
  // Back was handled above, so any other index that is not a mode changes nothing.
  if (mode == GameMode::None) return ScreenChange::None;
  // ChooseMode sets the session up for that mode before the playing screen is entered.
  ChooseMode(game.session, mode);
  return ScreenChange::ToPlaying;
}
