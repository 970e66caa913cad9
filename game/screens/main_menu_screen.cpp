/*
 * Runs the main menu. EnterMainMenu loads its pictures and music, sets its buttons and stamps the
 * shared ScreenTimer. Each frame, MainMenuFrame draws the background, the buttons, the difficulty
 * label, the hovered button's hint and the current credit, moving the credit on when its period
 * has passed. HandleMainMenuInput turns key focus and presses into a change of screen or one step
 * of difficulty. ScreenTimer is also read by the mode-select banners, so the last stamp set here
 * is where their first switch is counted from.
 */
#include "game/screens/main_menu_screen.h"

#include <array>

#include "common/wait_mouse_release.h"
#include "game/layout/screen_layout.h"
#include "game/ui/pieces.h"

namespace {

using namespace Layout::MainMenu;

// Five seconds per credit phase, in the units of the frame's now stamp.
constexpr uint32_t CreditPeriod = 5000;
// Phases run 0 to 4 and then start again at 0.
constexpr int16_t LastCreditPhase = 4;

// Credit phases 1 to 3: the studio, the author, the rights. Phase 0 is the
// kit's logo and phase 4 is blank. MenuFont only has capitals, digits, space
// and a few signs.
constexpr std::array<const char*, 3> CreditLines = {
    "ROTARIX TEAM PRESENTS",
    "A GAME BY THE ROTARIX TEAM",
    "(C) 2026 THE ROTARIX TEAM",
};

// Indexed by the hovered button; entry 0 is null because DrawHint only reads indices above 0.
constexpr std::array<const char*, 5> Hints = {
    nullptr,
    "START A NEW GAME",
    "CHANGE DIFFICULTY LEVEL",
    "QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES",
    "QUIT THE GAME",
};

// The keys' round over the buttons, top to bottom.
constexpr int FocusOrder[] = {StartGame, ChangeDifficulty, QuitAndViewScores, Quit};

void DrawMenuText(const GameState& game, const char* text, int y) {
  game.MenuFont.DrawTextCentred(text, 0, Layout::ScreenWidth, y, 0);
}

// The second button follows the difficulty label drawn over it.
void SetDifficultyButton(GameState& game) {
  // A difficulty other than the three named ones leaves the button as it was.
  switch (game.session.difficulty) {
    case Difficulty::Easy:
      SetButton(game.buttons, EasyButton);
      break;
    case Difficulty::Average:
      SetButton(game.buttons, AverageButton);
      break;
    case Difficulty::Hard:
      SetButton(game.buttons, HardButton);
      break;
  }
}

Difficulty NextDifficulty(Difficulty current) {
  switch (current) {
    case Difficulty::Easy:
      return Difficulty::Average;
    case Difficulty::Average:
      return Difficulty::Hard;
    case Difficulty::Hard:
      return Difficulty::Easy;
  }
  // Reached only for a value outside the three named difficulties.
  return Difficulty::Easy;
}

void DrawDifficultyLabel(const GameState& game) {
  KGraphic* picture = SlotImage(game.images, Layout::Slot::MenuFontPicture);
  switch (game.session.difficulty) {
    case Difficulty::Easy:
      // Easy needs no label of its own.
      break;  // its name is part of the button picture
    case Difficulty::Average:
      DrawPiece(picture, AverageLabel);
      break;
    case Difficulty::Hard:
      DrawPiece(picture, HardLabel);
      break;
  }
}

void AdvanceCredits(GameState& game, uint32_t now) {
  // More than 5000 must pass: exactly 5000 keeps the phase. The unsigned difference stays right
  // across a wrap of the counter, so a stamp of 0xFFFFFFF0 and a now of 10 give 26.
  if (now - game.ScreenTimer <= CreditPeriod) return;
  game.menu.CreditPhase = static_cast<int16_t>(game.menu.CreditPhase + 1);
  // After phase 4, the blank one, the kit's logo of phase 0 comes back.
  if (game.menu.CreditPhase > LastCreditPhase) game.menu.CreditPhase = 0;
  // The period restarts from this frame, so a slow frame delays the next phase instead of
  // shortening it.
  game.ScreenTimer = now;
}

void DrawHint(const GameState& game) {
  const int hovered = game.buttons.HoverIndex;
  // Only indices 1 to 4 have a hint; 0, negatives and anything past the table draw nothing.
  if (hovered > 0 && hovered < static_cast<int>(Hints.size())) DrawMenuText(game, Hints[hovered], 455);
}

void DrawCredit(const GameState& game) {
  const int phase = game.menu.CreditPhase;
  if (phase == 0) {
    DrawSlotImage(game.images, Layout::Slot::KitLogo, KitLogoX, KitLogoY, 1);
  } else if (const char* line = CreditLine(phase)) {
    DrawMenuText(game, line, 25);
  }
}

}  // namespace

const char* CreditLine(int phase) {
  // Phase 1 maps to the first line; 0, 4 and anything outside 1 to 3 give null.
  if (phase < 1 || phase > static_cast<int>(CreditLines.size())) return nullptr;
  return CreditLines[phase - 1];
}

void EnterMainMenu(GameState& game, uint32_t now) {
  // Without a display only the clear colour is skipped; the music, pictures and buttons are still
  // set.
  if (game.display) game.display->SetClearColor(0, 0, 0, 1);
  StartMusic(game.music, MusicSlot::MainMenu, "snd\\Main.ogg");
  ApplyVolumes(game.options);
  game.menu.BannerTimer = now;
  // This stamp also times the mode-select screen's first banner switch.
  game.ScreenTimer = now;
  LoadSlotImage(game.images, Layout::Slot::Background, "gfx\\back.jpg");
  LoadSlotImage(game.images, Layout::Slot::KitLogo, "gfx\\PTK.tga");
  LoadSlotImage(game.images, Layout::Slot::Menu, "gfx\\menu.jpg");
  for (const Layout::ButtonPlace& place : {StartGameButton, QuitAndViewScoresButton, QuitButton})
    SetButton(game.buttons, place);
  SetDifficultyButton(game);
  game.buttons.HotSpotCount = HotSpotCount;
}

void MainMenuFrame(GameState& game, const FrameInput& frame) {
  DrawSlotImage(game.images, Layout::Slot::Background, BackgroundX, BackgroundY, 1);
  DrawPiece(SlotImage(game.images, Layout::Slot::Menu), Buttons);
  DrawDifficultyLabel(game);
  // The credit moves on before the hint and credit are drawn, so a new phase shows in the same
  // frame.
  AdvanceCredits(game, frame.now);
  DrawHint(game);
  DrawCredit(game);
  // The highlight is drawn last so it lies over the menu's pictures.
  DrawHoverHighlight(game.buttons, game.images);
}

ScreenChange HandleMainMenuInput(GameState& game, const FrameInput& frame) {
  // The hover cue sounds only when TakeMenuKeys reports that the keys moved the focus.
  if (TakeMenuKeys(game.buttons, frame.keys, FocusOrder)) PlayCue(game.effects, Cue::ButtonHovered);
  const int button = PressedEntry(game.buttons, frame);
  // Zero or less means no button was pressed this frame.
  if (button <= 0) return ScreenChange::None;
  PlayCue(game.effects, Cue::ButtonPressed);
  switch (button) {
    case StartGame:
      return ScreenChange::ToModeSelect;
    case ChangeDifficulty:
      // One step per press, however long the button is held; no zoom-out.
      WaitMouseRelease();
      game.session.difficulty = NextDifficulty(game.session.difficulty);
      // The button is set again so its picture matches the new difficulty; a press on Hard wraps
      // back to Easy.
      SetDifficultyButton(game);
      return ScreenChange::None;
    case QuitAndViewScores:
      return ScreenChange::QuitAndViewScores;
    case Quit:
      return ScreenChange::Quit;
  }
  // A pressed index that is none of the four buttons changes nothing.
  return ScreenChange::None;
}
