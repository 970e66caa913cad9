#include "game/ui/end_of_game.h"

#include <string>

#include "game/app/game_state.h"
#include "game/layout/screen_layout.h"
#include "game/scores/score_client.h"
#include "game/ui/name_entry.h"
#include "platform/kit.h"

namespace {

constexpr int TextLeft = 275, TextRight = 510;

KGraphic* BallSheetImage() { return Game().ImageSlots[Slot::BallSheet].image; }

// The box, and the name field on top of it when a name is to be typed: each
// middle piece of the field right after the box's piece at the same x, the
// field's ends after the box's ends.
void DrawBlended(KGraphic& sheet, const Layout::Piece& piece, int x, int y) {
  sheet.DrawRegionBlended(piece.source.x1, piece.source.y1, piece.source.x2, piece.source.y2, x, y);
}

void DrawBox(bool withNameField) {
  using namespace Layout::MessageBox;
  KGraphic* sheet = BallSheetImage();
  if (!sheet) return;
  for (int i = 0; i < MiddleCount; ++i) {
    DrawBlended(*sheet, Middle, Middle.x + MiddleStep * i, Middle.y);
    if (withNameField) DrawBlended(*sheet, FieldMiddle, FieldMiddle.x + MiddleStep * i, FieldMiddle.y);
  }
  DrawBlended(*sheet, LeftEnd, LeftEnd.x, LeftEnd.y);
  DrawBlended(*sheet, RightEnd, RightEnd.x, RightEnd.y);
  if (withNameField) {
    DrawBlended(*sheet, FieldLeftEnd, FieldLeftEnd.x, FieldLeftEnd.y);
    DrawBlended(*sheet, FieldRightEnd, FieldRightEnd.x, FieldRightEnd.y);
  }
}

void DrawTexts(bool qualifies, const std::string& name) {
  const BitmapFont& font = Game().PanelFont;
  if (qualifies) {
    const bool timeAttack = Game().session.mode == GameMode::TimeAttack;
    font.DrawTextCentred("CONGRATULATIONS!!!", TextLeft, TextRight, 198, 0);
    font.DrawTextCentred(timeAttack ? "You made a great time!" : "You made a top score!",
                         TextLeft, TextRight, 214, 0);
    font.DrawTextCentred("Use the keyboard to enter your name", TextLeft, TextRight, 230, 0);
    font.DrawTextCentred(name.c_str(), 145, 640, 260, 0);
  } else {
    font.DrawTextCentred("YOU MADE A GREAT GAME!", TextLeft, TextRight, 198, 0);
    font.DrawTextCentred("But you can't enter the online scoring", TextLeft, TextRight, 230, 0);
    font.DrawTextCentred("because couldn't connect to server!", TextLeft, TextRight, 250, 0);
    font.DrawTextCentred("CLICK MOUSE BUTTON TO CONTINUE", TextLeft, TextRight, 275, 0);
  }
}

// What the box's loop ended with.
struct BoxOutcome {
  bool windowClosed = false;
  std::string submittedName;
};

// The box over the last frame of the game, until Enter (or, for the notice,
// a mouse button) ends it. The grabbed backdrop lives only as long as the box.
BoxOutcome RunBox(bool qualifies) {
  KDisplay* display = KDisplay::Current();
  KGraphic backdrop;
  backdrop.GrabScreen();

  BoxOutcome outcome;
  std::string name;
  bool done = false;
  while (!done) {
    if (display) display->ResetView();
    backdrop.DrawRegion(0, 0, Layout::ScreenWidth, Layout::ScreenHeight, 0, 0);
    DrawBox(qualifies);
    DrawTexts(qualifies, name);
    if (!qualifies && KControls::MouseDown()) done = true;
    if (display) display->Flip(true);

    // Closing the window must not leave the player stuck in the box: the
    // loop ends without a submission and the main loop then ends the game.
    if (!display || display->IsClosed()) {
      outcome.windowClosed = true;
      return outcome;
    }

    const EntryKey key = ReadHeldEntryKey();
    if (key.kind == EntryKeyKind::Enter) {
      done = true;
      outcome.submittedName = name;
    } else if (key.kind != EntryKeyKind::None) {
      ApplyEntryKey(name, key);
      WaitEntryKeysReleased();
    }
  }
  return outcome;
}

}  // namespace

void RunEndOfGame() {
  if (Game().prefs.online == 0) return;

  const GameSession& session = Game().session;
  const char* gameName = ScoreClient::GameName(session.mode, session.difficulty);
  const bool qualifies = ScoreClient::IsHighScore(gameName);

  const BoxOutcome outcome = RunBox(qualifies);
  if (qualifies && !outcome.windowClosed)
    ScoreClient::SubmitScore(outcome.submittedName.c_str(), gameName);
}
