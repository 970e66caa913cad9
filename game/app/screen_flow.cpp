#include "game/app/screen_flow.h"

#include <memory>

#include "common/wait_mouse_release.h"
#include "game/app/assets.h"
#include "game/app/game_state.h"
#include "game/app/menu_screens.h"
#include "game/app/sound_cues.h"
#include "game/board/board_frame.h"
#include "game/board/game_start.h"
#include "game/board/moves.h"
#include "game/ui/side_panel.h"
#include "game/ui/tutorial.h"

namespace {

// Hot-spot numbers with a meaning of their own.
namespace MainMenuButton {
constexpr int StartGame = 1;
constexpr int ChangeDifficulty = 2;
constexpr int QuitAndViewScores = 3;
constexpr int Quit = 4;
}  // namespace MainMenuButton

namespace ModeSelectButton {
constexpr int LastMode = 3;
constexpr int Back = 4;
}  // namespace ModeSelectButton

namespace PlayingButton {
constexpr int FirstSpin = 6;
constexpr int LastSpin = 7;
constexpr int FirstSlide = 8;
constexpr int LastSlide = 25;
}  // namespace PlayingButton

// One row of a screen's button table: the rectangle, its highlight picture and
// the image slot that holds it. Every entry is enabled and highlighted.
struct ButtonRow {
  int16_t index, srcX, srcY, width, height, x, y, slot;
};

void SetButton(const ButtonRow& row) {
  SetHotSpot(row.index, row.srcX, row.srcY, row.width, row.height, row.x, row.y, 1, 1, row.slot);
}

bool Hits(const HotSpot& spot, int px, int py) {
  // Both the right and the bottom edge belong to the rectangle.
  return spot.enabled > 0 && spot.x <= px && px <= spot.x + spot.width && spot.y <= py &&
         py <= spot.y + spot.height;
}

void ReadFrameInput() {
  FrameInput& input = Game().input;
  input.pressed = KControls::MouseDown();
  input.x = static_cast<int16_t>(KControls::MouseX());
  input.y = static_cast<int16_t>(KControls::MouseY());
}

// Finds the entry under the pointer; the lower index wins where entries overlap.
void ScanHover() {
  GameState& game = Game();
  if (game.HoverIndex > 0) game.PreviousHover = game.HoverIndex;
  game.HoverIndex = 0;
  for (int i = 1; i < game.HotSpotCount && i < HotSpotTableSize; ++i) {
    if (!Hits(game.HotSpotTable[i], game.input.x, game.input.y)) continue;
    game.HoverIndex = static_cast<int16_t>(i);
    if (i != game.PreviousHover) PlayCue(Cue::ButtonHovered);
    return;
  }
}

void ChangeScreen(ScreenState next) {
  Game().screen = next;
  EnterScreen();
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
  return Difficulty::Easy;
}

void PressMainMenu(int button) {
  GameState& game = Game();
  PlayCue(Cue::ButtonPressed);
  if (button != MainMenuButton::ChangeDifficulty) ZoomOutTransition();
  switch (button) {
    case MainMenuButton::StartGame:
      ChangeScreen(ScreenState::ModeSelect);
      break;
    case MainMenuButton::ChangeDifficulty:
      // One step per press, however long the button is held.
      WaitMouseRelease();
      game.session.difficulty = NextDifficulty(game.session.difficulty);
      SetDifficultyHotSpot();
      break;
    case MainMenuButton::QuitAndViewScores:
      PlayCue(Cue::ScoresPageChosen);
      // The window closes at the end of this frame; the page opens after it.
      if (KDisplay* display = GameDisplay()) display->Quit();
      game.OpenScoresPageOnExit = true;
      break;
    case MainMenuButton::Quit:
      game.QuitRequested = true;
      break;
  }
}

void PressModeSelect(int button) {
  PlayCue(Cue::ButtonPressed);
  ZoomOutTransition();
  if (button <= ModeSelectButton::LastMode) {
    ChooseMode(button);
    ChangeScreen(ScreenState::Playing);
  } else if (button == ModeSelectButton::Back) {
    ChangeScreen(ScreenState::MainMenu);
  }
}

void HandlePlayingInput() {
  GameState& game = Game();
  SidePanel::HandleInput();
  // Quit to menu ends the frame's input with the change of screen.
  if (game.screen != ScreenState::Playing) return;
  const int button = game.HoverIndex;
  if (!game.input.pressed || button <= 0 || game.anim.spin != SpinKind::None) return;
  if (button >= PlayingButton::FirstSpin && button <= PlayingButton::LastSpin) {
    StartSpin(button);
  } else if (button >= PlayingButton::FirstSlide && button <= PlayingButton::LastSlide) {
    StartSlide(button);
  }
}

}  // namespace

void DrawScreen() {
  switch (Game().screen) {
    case ScreenState::MainMenu:
      DrawMainMenuScreen();
      break;
    case ScreenState::ModeSelect:
      DrawModeSelectScreen();
      break;
    case ScreenState::Playing:
      PlayFrameBoard();
      break;
    case ScreenState::Splash:
      DrawSplashScreen();
      break;
  }
}

void HandleInput() {
  if (TutorialRunning()) return;
  GameState& game = Game();
  ReadFrameInput();
  ScanHover();
  const bool pressedButton = game.input.pressed && game.HoverIndex > 0;
  switch (game.screen) {
    case ScreenState::MainMenu:
      if (pressedButton) PressMainMenu(game.HoverIndex);
      break;
    case ScreenState::ModeSelect:
      if (pressedButton) PressModeSelect(game.HoverIndex);
      break;
    case ScreenState::Playing:
      HandlePlayingInput();
      break;
    case ScreenState::Splash:
      break;
  }
}

void SetHotSpot(int16_t index, int16_t srcX, int16_t srcY, int16_t width, int16_t height,
                int16_t x, int16_t y, int16_t enabled, int16_t highlight, int16_t slot) {
  if (index < 0 || index >= HotSpotTableSize) return;
  Game().HotSpotTable[index] = HotSpot{srcX, srcY, width, height, x, y, enabled, highlight, slot};
}

void SetMainMenuHotSpots() {
  constexpr ButtonRow rows[] = {
      {1, 0, 128, 256, 32, 198, 302, Slot::Menu},
      {3, 0, 192, 256, 32, 198, 366, Slot::Menu},
      {4, 0, 224, 256, 32, 198, 398, Slot::Menu},
  };
  for (const ButtonRow& row : rows) SetButton(row);
  SetDifficultyHotSpot();
}

void SetDifficultyHotSpot() {
  switch (Game().session.difficulty) {
    case Difficulty::Easy:
      SetButton({2, 0, 162, 256, 32, 198, 336, Slot::Menu});
      break;
    case Difficulty::Average:
      SetButton({2, 256, 48, 256, 16, 198, 346, Slot::MenuFontPicture});
      break;
    case Difficulty::Hard:
      SetButton({2, 0, 48, 256, 16, 198, 346, Slot::MenuFontPicture});
      break;
  }
}

void SetModeSelectHotSpots() {
  constexpr ButtonRow rows[] = {
      {1, 158, 69, 354, 42, 220, 64, Slot::Select},
      {2, 158, 179, 354, 42, 220, 183, Slot::Select},
      {3, 158, 292, 354, 38, 220, 305, Slot::Select},
      {4, 0, 471, 512, 31, 70, 435, Slot::Select},
  };
  for (const ButtonRow& row : rows) SetButton(row);
}

void SetPlayingHotSpots() {
  constexpr ButtonRow rows[] = {
      {1, 155, 322, 120, 25, 12, 315, Slot::BallSheet},  // tutorial
      {2, 155, 352, 120, 25, 12, 345, Slot::BallSheet},  // restart
      {3, 155, 382, 120, 25, 12, 375, Slot::BallSheet},  // quit to menu
      {6, 302, 323, 86, 67, 170, 20, Slot::BallSheet},   // spin counter-clockwise
      {7, 388, 323, 86, 67, 535, 20, Slot::BallSheet},   // spin clockwise
  };
  for (const ButtonRow& row : rows) SetButton(row);
  for (int16_t r = 0; r < 9; ++r) {
    const auto rowTop = static_cast<int16_t>(87 + 34 * r);
    const auto arrowTop = static_cast<int16_t>(8 + 34 * r);
    SetButton({static_cast<int16_t>(8 + r), 320, arrowTop, 32, 33, 190, rowTop, Slot::BallSheet});
    SetButton({static_cast<int16_t>(17 + r), 350, arrowTop, 32, 33, 560, rowTop, Slot::BallSheet});
  }
}

void DrawHoverHighlight() {
  const GameState& game = Game();
  if (game.HoverIndex <= 0 || game.HoverIndex >= HotSpotTableSize) return;
  const HotSpot& spot = game.HotSpotTable[game.HoverIndex];
  if (spot.highlight != 1 || spot.slot < 0 || spot.slot >= ImageSlotCount) return;
  KGraphic* image = game.ImageSlots[spot.slot].image;
  if (!image) return;
  image->DrawRegion(spot.srcX, spot.srcY, spot.srcX + spot.width, spot.srcY + spot.height, spot.x,
                    spot.y);
}

void ZoomOutTransition(bool leavingGame) {
  KDisplay* display = GameDisplay();
  auto lastFrame = std::make_unique<KGraphic>();
  lastFrame->GrabScreen();
  if (leavingGame) PlayCue(Cue::LeavingGame);
  // The last frame shrinks towards the centre and fades out together: 41
  // frames from zoom 1.0 down to just above 0, in single precision; cut
  // short when the program is asked to end (a signal).
  for (float z = 1.0f; z > 0.0f && !KitStopRequested(); z = z - 0.025f) {
    KClock::Wait(15, true);
    if (display) display->SetView(0, 0, 0, z, true);
    lastFrame->DrawRegionFx(0, 0, 640, 480, 0, 0, 0, 1.0f, z);
    if (display) display->Flip(true);
  }
}

void LeaveGameForMainMenu() {
  if (KDisplay* display = GameDisplay()) display->ResetView();
  ZoomOutTransition(true);
  ChangeScreen(ScreenState::MainMenu);
}
