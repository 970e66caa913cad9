#include "game/app/screen_flow.h"

#include <memory>

#include "common/hot_spot_hit.h"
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

using Layout::ButtonPlace;

void SetButton(const ButtonPlace& place) {
  SetHotSpot(static_cast<int16_t>(place.index), static_cast<int16_t>(place.srcX),
             static_cast<int16_t>(place.srcY), static_cast<int16_t>(place.width),
             static_cast<int16_t>(place.height), static_cast<int16_t>(place.x),
             static_cast<int16_t>(place.y), 1, 1, static_cast<int16_t>(place.slot));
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
  game.HoverIndex = static_cast<int16_t>(
      HotSpotAt(std::span<const HotSpot>(game.HotSpotTable), game.HotSpotCount, game.input.x, game.input.y));
  if (game.HoverIndex > 0 && game.HoverIndex != game.PreviousHover) PlayCue(Cue::ButtonHovered);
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
  if (button != Layout::MainMenu::ChangeDifficulty) ZoomOutTransition();
  switch (button) {
    case Layout::MainMenu::StartGame:
      ChangeScreen(ScreenState::ModeSelect);
      break;
    case Layout::MainMenu::ChangeDifficulty:
      // One step per press, however long the button is held.
      WaitMouseRelease();
      game.session.difficulty = NextDifficulty(game.session.difficulty);
      SetDifficultyHotSpot();
      break;
    case Layout::MainMenu::QuitAndViewScores:
      PlayCue(Cue::ScoresPageChosen);
      // The window closes at the end of this frame; the page opens after it.
      if (KDisplay* display = GameDisplay()) display->Quit();
      game.OpenScoresPageOnExit = true;
      break;
    case Layout::MainMenu::Quit:
      game.QuitRequested = true;
      break;
  }
}

void PressModeSelect(int button) {
  PlayCue(Cue::ButtonPressed);
  ZoomOutTransition();
  if (button <= Layout::ModeSelect::Puzzle) {
    ChooseMode(button);
    ChangeScreen(ScreenState::Playing);
  } else if (button == Layout::ModeSelect::Back) {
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
  if (button == Layout::Playing::SpinCounterClockwise || button == Layout::Playing::SpinClockwise) {
    StartSpin(button);
  } else if (button >= Layout::Playing::FirstLeftArrow &&
             button < Layout::Playing::FirstRightArrow + Layout::Playing::RowCount) {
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
  using namespace Layout::MainMenu;
  for (const ButtonPlace& place : {StartGameButton, QuitAndViewScoresButton, QuitButton})
    SetButton(place);
  SetDifficultyHotSpot();
}

void SetDifficultyHotSpot() {
  using namespace Layout::MainMenu;
  switch (Game().session.difficulty) {
    case Difficulty::Easy:
      SetButton(EasyButton);
      break;
    case Difficulty::Average:
      SetButton(AverageButton);
      break;
    case Difficulty::Hard:
      SetButton(HardButton);
      break;
  }
}

void SetModeSelectHotSpots() {
  using namespace Layout::ModeSelect;
  for (const ButtonPlace& place : ModeButtons) SetButton(place);
  SetButton(BackButton);
}

void SetPlayingHotSpots() {
  using namespace Layout::Playing;
  for (const ButtonPlace& place : {TutorialButton, RestartButton, QuitToMenuButton,
                                   SpinCounterClockwiseButton, SpinClockwiseButton})
    SetButton(place);
  for (int row = 0; row < RowCount; ++row) {
    SetButton(LeftArrowButton(row));
    SetButton(RightArrowButton(row));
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
  // frames from zoom 1.0 down to just above 0, in single precision.
  for (float z = 1.0f; z > 0.0f; z = z - 0.025f) {
    KClock::Wait(15, true);
    if (display) display->SetView(0, 0, 0, z, true);
    lastFrame->DrawRegionFx(0, 0, Layout::ScreenWidth, Layout::ScreenHeight, 0, 0, 0, 1.0f, z);
    if (display) display->Flip(true);
  }
}

void LeaveGameForMainMenu() {
  if (KDisplay* display = GameDisplay()) display->ResetView();
  ZoomOutTransition(true);
  ChangeScreen(ScreenState::MainMenu);
}
