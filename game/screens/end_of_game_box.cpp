#include "game/screens/end_of_game_box.h"

#include <string>

#include "game/layout/screen_layout.h"
#include "game/scores/score_client.h"
#include "game/ui/message_box.h"
#include "game/ui/name_entry.h"

namespace {

constexpr int TextLeft = 275, TextRight = 510;

void DrawTexts(const BitmapFont& font, GameMode mode, bool qualifies, const std::string& name) {
  if (qualifies) {
    font.DrawTextCentred("CONGRATULATIONS!!!", TextLeft, TextRight, 198, 0);
    font.DrawTextCentred(mode == GameMode::TimeAttack ? "You made a great time!" : "You made a top score!",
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
BoxOutcome RunBox(GameState& game, bool qualifies) {
  KDisplay* display = game.display.get();
  BoxOverLastFrame box;

  BoxOutcome outcome;
  std::string name;
  bool done = false;
  while (!done) {
    box.Draw(display, SlotImage(game.images, Layout::Slot::BallSheet), qualifies);
    DrawTexts(game.PanelFont, game.session.mode, qualifies, name);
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

void RunEndOfGame(GameState& game) {
  if (game.prefs.online == 0) return;

  const GameSession& session = game.session;
  const char* gameName = ScoreClient::GameName(session.mode, session.difficulty);
  const bool qualifies = ScoreClient::IsHighScore(gameName, session);

  const BoxOutcome outcome = RunBox(game, qualifies);
  if (qualifies && !outcome.windowClosed) ScoreClient::SubmitScore(outcome.submittedName.c_str(), gameName, session);
}
