#include "game/app/menu_screens.h"

#include <array>

#include "game/app/assets.h"
#include "game/app/game_state.h"
#include "game/app/screen_flow.h"

namespace {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

constexpr float FadeStep = 0.025f;
constexpr uint32_t LogoFrameWait = 25;
constexpr uint32_t LogoHold = 1000;

constexpr uint32_t CreditPeriod = 5000;
constexpr int16_t LastCreditPhase = 4;
constexpr uint32_t BannerSwitchPeriod = 5000;
constexpr int16_t BannerFullStep = 100;
constexpr int16_t BannerStepDelay = 10;
constexpr int16_t BannerHoldDelay = 750;

// Credit phases 1 to 3: the studio, the author, the rights. Phase 0 is the
// kit's logo and phase 4 is blank. MenuFont only has capitals, digits, space
// and a few signs.
constexpr std::array<const char*, 3> CreditLines = {
    "ROTARIX TEAM PRESENTS",
    "A GAME BY THE ROTARIX TEAM",
    "(C) 2026 THE ROTARIX TEAM",
};

constexpr std::array<const char*, 5> MainMenuHints = {
    nullptr,
    "START A NEW GAME",
    "CHANGE DIFFICULTY LEVEL",
    "QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES",
    "QUIT THE GAME",
};

struct ModeHint {
  const char* first;
  const char* second;
  int y;  // of the first line; the second is 20 pixels lower
};

constexpr std::array<ModeHint, 3> ModeHints = {{
    {"PLAY AGAINST THE TIME IN THIS MODE", "BE QUICKER THAN THE OTHERS!", 120},
    {"TRY TO MAKE MORE POINTS POSSIBLE", "AND BEAT THE ONLINE HIGHSCORES!", 240},
    {"GO THROUGH SEVERAL PUZZLE LEVELS", "WITH INCREASING DIFFICULTY", 360},
}};

// A source region of a picture and where it goes on the screen.
struct Piece {
  float sx1, sy1, sx2, sy2, dx, dy;
};

void DrawPiece(KGraphic* image, const Piece& piece) {
  if (image) image->DrawRegion(piece.sx1, piece.sy1, piece.sx2, piece.sy2, piece.dx, piece.dy);
}

KGraphic* SlotImage(int slot) { return Game().ImageSlots[slot].image; }

bool MoreThanSince(uint32_t stamp, uint32_t limit) {
  return KClock::Milliseconds() - stamp > limit;
}

void DrawMenuText(const char* text, int x1, int x2, int y) {
  Game().MenuFont.DrawTextCentred(text, x1, x2, y, 0);
}

// One frame of the opening logo on white, at the given opacity.
void DrawLogoFrame(float alpha) {
  KClock::Wait(LogoFrameWait, true);
  KGraphic::FillRect(0, 0, ScreenWidth, ScreenHeight, 1, 1, 1, 1);
  if (KGraphic* logo = SlotImage(Slot::Logo)) {
    logo->DrawRegionFx(0, 0, ScreenWidth, ScreenHeight, 0, 0, 0, 1.0f, alpha);
  }
  if (KDisplay* display = GameDisplay()) display->Flip(true);
}

void DrawDifficultyLabel() {
  switch (Game().session.difficulty) {
    case Difficulty::Easy:
      break;  // its name is part of the button picture
    case Difficulty::Average:
      DrawPiece(SlotImage(Slot::MenuFontPicture), {256, 64, 512, 82, 198, 345});
      break;
    case Difficulty::Hard:
      DrawPiece(SlotImage(Slot::MenuFontPicture), {0, 64, 256, 82, 198, 345});
      break;
  }
}

void AdvanceCredits() {
  GameState& game = Game();
  if (!MoreThanSince(game.ScreenTimer, CreditPeriod)) return;
  game.menu.CreditPhase = static_cast<int16_t>(game.menu.CreditPhase + 1);
  if (game.menu.CreditPhase > LastCreditPhase) game.menu.CreditPhase = 0;
  game.ScreenTimer = KClock::Milliseconds();
}

void DrawMainMenuHint() {
  const int hovered = Game().HoverIndex;
  if (hovered > 0 && hovered < static_cast<int>(MainMenuHints.size())) {
    DrawMenuText(MainMenuHints[hovered], 0, ScreenWidth, 455);
  }
}

void DrawCredit() {
  const int phase = Game().menu.CreditPhase;
  if (phase == 0) {
    DrawSlotImage(Slot::KitLogo, 295, 20, 1);
  } else if (const char* line = CreditLine(phase)) {
    DrawMenuText(line, 0, ScreenWidth, 25);
  }
}

// The two title banners take turns: every five seconds the other one grows
// from nothing, holds at full size, then shrinks away.
void AdvanceBanners() {
  GameState& game = Game();
  MenuAnimation& menu = game.menu;
  if (MoreThanSince(game.ScreenTimer, BannerSwitchPeriod)) {
    menu.BannerToggle = !menu.BannerToggle;
    game.ScreenTimer = KClock::Milliseconds();
    menu.BannerStep = 0;
  }
  if (MoreThanSince(menu.BannerTimer, static_cast<uint32_t>(menu.BannerStepDelay))) {
    menu.BannerTimer = KClock::Milliseconds();
    menu.BannerStep = static_cast<int16_t>(menu.BannerStep + 1);
    menu.BannerStepDelay = BannerStepDelay;
  }
  if (menu.BannerStep == BannerFullStep) menu.BannerStepDelay = BannerHoldDelay;
}

void DrawBanner() {
  const MenuAnimation& menu = Game().menu;
  const float scale = menu.BannerStep < BannerFullStep
                          ? static_cast<float>(menu.BannerStep) / 100.0f
                          : static_cast<float>(200 - menu.BannerStep) / 100.0f;
  KGraphic* select = SlotImage(Slot::Select);
  if (!select) return;
  if (menu.BannerToggle) {
    select->DrawRegionFx(70, 330, 445, 384, 145, 2, 0, scale, scale);
  } else {
    select->DrawRegionFx(70, 384, 445, 434, 140, 6, 0, scale, scale);
  }
}

void DrawModePanels() {
  // Time attack, top score and puzzle from top to bottom: picture, then title.
  constexpr Piece pieces[] = {
      {0, 0, 158, 111, 20, 65},    {0, 111, 158, 221, 20, 185},   {0, 221, 158, 330, 20, 305},
      {158, 0, 512, 41, 220, 65},  {158, 111, 512, 151, 220, 185}, {158, 221, 512, 261, 220, 305},
  };
  for (const Piece& piece : pieces) DrawPiece(SlotImage(Slot::Select), piece);
}

void DrawModeHint() {
  const int hovered = Game().HoverIndex;
  if (hovered < 1 || hovered > static_cast<int>(ModeHints.size())) return;
  const ModeHint& hint = ModeHints[hovered - 1];
  DrawMenuText(hint.first, 160, ScreenWidth, hint.y);
  DrawMenuText(hint.second, 160, ScreenWidth, hint.y + 20);
}

}  // namespace

const char* CreditLine(int phase) {
  if (phase < 1 || phase > static_cast<int>(CreditLines.size())) return nullptr;
  return CreditLines[phase - 1];
}

void DrawSplashScreen() {
  // Fade in on white, hold a second, fade out; no pointer and no input. A
  // program asked to end (a signal) cuts it short.
  float alpha = 0.0f;
  while (alpha <= 1.0f && !KitStopRequested()) {
    DrawLogoFrame(alpha);
    alpha = alpha + FadeStep;
  }
  KClock::Wait(LogoHold, true);
  while (alpha > 0.0f && !KitStopRequested()) {
    DrawLogoFrame(alpha);
    alpha = alpha - FadeStep;
  }
  Game().screen = ScreenState::MainMenu;
  EnterScreen();
}

void DrawMainMenuScreen() {
  DrawSlotImage(Slot::Background, 30, -10, 1);
  DrawPiece(SlotImage(Slot::Menu), {0, 0, 256, 128, 198, 302});
  DrawDifficultyLabel();
  AdvanceCredits();
  DrawMainMenuHint();
  DrawCredit();
  DrawHoverHighlight();
}

void DrawModeSelectScreen() {
  DrawPiece(SlotImage(Slot::Select), {0, 442, 512, 470, 70, 435});
  AdvanceBanners();
  DrawBanner();
  DrawModePanels();
  DrawModeHint();
  DrawHoverHighlight();
}
