#include "game/screens/playing_screen.h"

#include "common/wait_mouse_release.h"
#include "game/board/board_timing.h"
#include "game/board/game_start.h"
#include "game/board/match_resolution.h"
#include "game/board/moves.h"
#include "game/board/rules/colour_counts.h"
#include "game/board/time_attack_clock.h"
#include "game/layout/screen_layout.h"
#include "game/screens/board_transform.h"
#include "game/screens/end_of_game_box.h"
#include "game/screens/playing_drawing.h"
#include "game/screens/playing_keys.h"
#include "game/screens/puzzle_complete_screen.h"
#include "game/screens/puzzle_level_file.h"
#include "game/ui/help_lines.h"
#include "game/ui/side_panel.h"
#include "game/ui/tutorial.h"

namespace {

KGraphic* BallSheet(const GameState& game) { return SlotImage(game.images, Layout::Slot::BallSheet); }

void ResetView(GameState& game) {
  if (game.display) game.display->ResetView();
}

// StartGame and what the puzzle mode needs after it: the level's file, or
// the closing screen after the tenth level.
void StartGameOnBoard(GameState& game) {
  switch (StartGame(game.board, game.session, game.anim, game.random)) {
    case GameStartNeed::Nothing:
      break;
    case GameStartNeed::PuzzleLevel:
      LoadPuzzleLevel(game.board, game.session);
      break;
    case GameStartNeed::AllLevelsDone:
      ShowPuzzleComplete(game);
      break;
  }
}

// ---- the frame's steps, in the order PlayFrameBoard calls them ----

void StartGameWhenRequested(GameState& game) {
  if (game.session.boardReady) return;
  StartGameOnBoard(game);
  game.session.boardReady = true;
}

void AdvanceFallAndLand(GameState& game, uint32_t now) {
  if (AdvanceFall(game.board, game.anim, game.ScreenTimer, game.session.speed, now))
    PlayCue(game.effects, Cue::BallsLanded);
}

void AdvanceClearingAndFinish(GameState& game, uint32_t now) {
  if (!AdvanceClearingBursts(game.anim, game.session.speed, now)) return;
  PlayCues(game.effects, Cue::BallDropped, FinishClearing(game.board, game.session, game.anim, game.random));
}

void AdvanceSpin(GameState& game, uint32_t now) {
  if (game.anim.spin != SpinKind::None) SpinStep(game.board, game.marks, game.session, game.anim, now);
}

// The evaluation of an idle board (also during a spin and after the game is
// over): lost on time, won (the end-of-game box), a puzzle level completed
// (the next one starts at once and is evaluated on), the lines found, the
// puzzle out of moves. The colours are counted once, before any of it.
void EvaluateBoard(GameState& game, uint32_t now) {
  const ColourCounts counts = CountColours(game.board);
  game.marks = MarkGrid{};
  EndTimedOutGame(game.session);
  if (EndWonGame(game.session, counts)) RunEndOfGame(game);
  if (CompleteClearedLevel(game.session, counts)) {
    PlayCue(game.effects, Cue::LevelCompleted);
    StartGameOnBoard(game);
  }
  PlayCues(game.effects, Cue::LineFound, StartClearingLines(game.board, game.marks, game.session, game.anim, now));
  EndGameOutOfMoves(game.session, game.anim);
}

void EvaluateWhenIdle(GameState& game, uint32_t now) {
  if (BoardIdle(game.anim)) EvaluateBoard(game, now);
}

void AdvanceTutorialPage(GameState& game, uint32_t now) {
  const TutorialPage page = AdvanceTutorial(game.tutorial, now);
  DrawTutorialPage(page, game.session.mode, game.PanelFont, game.buttons, game.images);
  if (page.pageChangeSound) PlayCue(game.effects, Cue::TutorialPageChange);
}

// No button shows as hovered, and no button help shows, while the tutorial runs.
void HoldHoverWhileTutorialRuns(GameState& game) {
  if (game.tutorial.running) game.buttons.HoverIndex = 0;
}

// While the keys lead, the help lines follow the focus instead.
void TakePointerForHelp(GameState& game, const FrameInput& frame) {
  if (game.tutorial.running) return;
  game.helpPointer = game.buttons.keysLead ? KeyFocusHelpPoint(game.keyboard) : HelpPointer{frame.x, frame.y};
}

// The board's share of the frame's move, once no spin runs: the rules accept
// or refuse a slide or a spin, an accepted one sounds, and the handler waits
// for the button's release whenever its rules say so.
void MakeBoardMove(GameState& game, const PlayingMove& move, uint32_t now) {
  using Kind = PlayingMove::Kind;
  switch (move.kind) {
    case Kind::SlideLeft:
    case Kind::SlideRight: {
      const auto direction = move.kind == Kind::SlideLeft ? SlideDirection::Left : SlideDirection::Right;
      // A refused slide does not wait for the release.
      if (!StartSlide(game.board, game.session, game.anim, move.row, direction, now)) return;
      PlayCue(game.effects, Cue::RowSlid);
      WaitMouseRelease();
      return;
    }
    case Kind::SpinClockwise:
    case Kind::SpinCounterClockwise: {
      const auto kind = move.kind == Kind::SpinClockwise ? SpinKind::Clockwise : SpinKind::CounterClockwise;
      const SpinStart start = StartSpin(game.session, game.anim, kind);
      if (start == SpinStart::Ignored) return;  // the game is over: not even the wait
      if (start == SpinStart::Started) PlayCue(game.effects, Cue::SpinAccepted);
      WaitMouseRelease();
      return;
    }
    default:
      return;
  }
}

}  // namespace

void EnterPlaying(GameState& game) {
  RequestRestart(game.session);
  game.keyboard.bar.reset();
  StartMusic(game.music, MusicSlot::Playing, "snd\\theme.ogg");
  ApplyVolumes(game.options);
  ReferToMenuFontPicture(game.images, game.MenuFont.Image());
  LoadSlotImage(game.images, Layout::Slot::BallSheet, "gfx\\play2.tga");
  using namespace Layout::Playing;
  for (const Layout::ButtonPlace& place : {TutorialButton, RestartButton, QuitToMenuButton,
                                           SpinCounterClockwiseButton, SpinClockwiseButton})
    SetButton(game.buttons, place);
  for (int row = 0; row < RowCount; ++row) {
    SetButton(game.buttons, LeftArrowButton(row));
    SetButton(game.buttons, RightArrowButton(row));
  }
  game.buttons.HotSpotCount = HotSpotCount;
}

void PlayFrameBoard(GameState& game, const FrameInput& frame) {
  const uint32_t now = frame.now;
  KGraphic* sheet = BallSheet(game);
  ResetView(game);
  StartGameWhenRequested(game);
  DrawLayoutBehindBoard(game.buttons, game.images);
  AdvanceFallAndLand(game, now);
  AdvanceClearingAndFinish(game, now);
  AdvanceSpin(game, now);
  SetBoardTransform(game.anim.spinAngle, game.anim.boardZoom);
  StartFallIfAnyGap(game.board, game.anim);
  DrawBalls(sheet, game.board, game.anim);
  AdvanceSlide(game.anim, game.session.speed, now);
  DrawSlidingRow(sheet, game.board, game.anim);
  EndSlideAfterLastTick(game.anim);
  EvaluateWhenIdle(game, now);
  DrawBoardFrame(sheet);
  DrawSecondBurstLayer(sheet, game.board, game.anim);
  ResetView(game);
  DrawBottomStrip(sheet);
  // The side panel, with the tutorial and the help lines at their places.
  AdvanceTutorialPage(game, now);
  HoldHoverWhileTutorialRuns(game);
  SidePanel::DrawCounterStrip(game.MenuFont, game.session);
  SidePanel::DrawOptionsBlock(game.MenuFont, game.PanelFont, game.options, game.session.speed);
  DrawBarFocus(game.buttons, game.keyboard);
  DrawButtonHelp(game.PanelFont, game.buttons.HoverIndex, game.session.mode);
  TakePointerForHelp(game, frame);
  DrawAreaHelp(game.PanelFont, game.helpPointer, game.session.mode);
  SidePanel::DrawModeBlock(game.MenuFont, game.session);
  TickTimeAttackClock(game.session, game.lastClockTick, now);
  DrawModeHelp(game.PanelFont, game.buttons.HoverIndex, game.helpPointer, game.session.mode);
}

ScreenChange HandlePlayingInput(GameState& game, const FrameInput& input) {
  const KeyedMove keyed = TakePlayingKeys(game.buttons, game.keyboard, input.keys);
  if (keyed.newHover) PlayCue(game.effects, Cue::ButtonHovered);
  // A key's move takes the frame; otherwise the held button's, on the lit
  // button or the bar under the pointer.
  const bool keyMoved = keyed.move.kind != PlayingMove::Kind::None;
  return MakeMove(game, keyMoved ? keyed.move : MoveOfPointer(input, game.buttons.HoverIndex), input.now);
}

ScreenChange MakeMove(GameState& game, const PlayingMove& move, uint32_t now) {
  if (SidePanel::HandleInput(move, now, game.anim, game.options, game.session, game.tutorial, game.effects))
    return ScreenChange::LeaveGame;
  if (game.anim.spin == SpinKind::None) MakeBoardMove(game, move, now);
  return ScreenChange::None;
}
