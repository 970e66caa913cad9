// The end-of-game box: asking the score service, the name entry, the notice,
// and their frames over the frozen screen.
#include "game/screens/end_of_game_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/fake_kit/fake_kit.h"
#include "tests/screens/playing_fixture.h"

namespace {

using Keys = std::vector<int>;

// Maps 'A' to 'Z' onto consecutive key ids from LetterA, so Letter('D') is LetterA + 3; only
// uppercase letters give letter keys.
int Letter(char c) { return KeyId::LetterA + (c - 'A'); }
constexpr int Space = KeyId::Space, Enter = KeyId::Enter, Backspace = KeyId::Backspace;

// Each test starts from a time-attack game that has just ended, with online scoring on and an
// empty fetch log.
class EndOfGameTest : public PlayingTest {
 protected:
  // The order matters: EnterPlayingIn sets gameOver back to false, so the end-of-game fields are
  // set after it. The fetch log is cleared so that fetches made during start-up never count in the
  // Fetched() checks.
  void SetUp() override {
    PlayingTest::SetUp();
    EnterPlayingIn(GameMode::TimeAttack);
    // With online at 1 the box asks the score service; WithoutOnlinePlayNothingIsAskedOrShown sets
    // it to 0.
    Game().prefs.online = 1;
    Game().session.difficulty = Difficulty::Easy;
    // 415 seconds is the score that both addresses carry, so changing it means changing AskUrl and
    // SubmitUrl with it.
    Game().session.timeLeft = 415;
    Game().session.gameOver = true;
    FakeKit::GetLog().fetchedUrls.clear();
  }

  // Time attack at easy with 6:55 left, on the test build's score host.
  static std::string AskUrl() {
    return "http://127.0.0.1:8480/highscores/rotarix/ishighscore.php?gamename=taeasy&submtdscore=415";
  }
  // The name is pasted in unchanged, so callers pass it already percent-encoded, as in
  // "ANN%20LEE".
  static std::string SubmitUrl(const std::string& encodedName) {
    return "http://127.0.0.1:8480/highscores/rotarix/scoresubmitter.php?name=" + encodedName +
           "&score=415&computer=M&gamename=taeasy";
  }
  // A std::nullopt body is the case the notice tests call "no connection"; any other body is what
  // the question receives.
  static void Reply(std::optional<std::string> body) { FakeKit::SetFetchReply(AskUrl(), body); }

  // Each press: the keys held for one frame, then all keys up.
  static void Type(const std::vector<Keys>& presses) {
    std::vector<FakeKit::InputState> script;
    for (const Keys& keys : presses) {
      script.push_back({0, 0, false, keys});
      script.push_back({0, 0, false, {}});
    }
    FakeKit::QueueInputs(script);
  }
  static const std::vector<std::string>& Fetched() { return FakeKit::GetLog().fetchedUrls; }
};

// One name-entry scenario: the presses typed before the final Enter, and the name expected in the
// submit address.
struct EntryCase {
  const char* name;
  std::vector<Keys> presses;  // Enter is pressed after them
  std::string submitted;  // as it goes into the address
};

// A space becomes the Space key and every other character becomes Letter(c), so the text may hold
// only uppercase letters and spaces.
std::vector<Keys> Letters(const std::string& text) {
  std::vector<Keys> presses;
  for (char c : text) presses.push_back({c == ' ' ? Space : Letter(c)});
  return presses;
}

// first is taken by value, so the caller's list stays unchanged.
std::vector<Keys> Then(std::vector<Keys> first, const std::vector<Keys>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// Four letters past the 31-character limit; index 34 is 'I', the letter that ends up last in the
// capped name.
const std::string ThirtyFive = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHI";

TEST_F(EndOfGameTest, TheNameEntryTakesOneCharacterPerPressUpToThirtyOne) {
  // In the capped case each letter after the 31st replaces the last character, which gives the
  // first 30 letters plus the 35th. Where keys are held together one wins: Backspace over a letter
  // and over Enter, Space over letters, Enter over Space, and the later letter in table order.
  const EntryCase cases[] = {
      {"a typed name with a space", Letters("ANN LEE"), "ANN%20LEE"},
      {"35 letters keep 31, the 35th last", Letters(ThirtyFive), ThirtyFive.substr(0, 30) + "I"},
      {"then Backspace leaves the first 30", Then(Letters(ThirtyFive), {{Backspace}}),
       ThirtyFive.substr(0, 30)},
      {"Backspace held with a letter removes", Then(Letters("ABC"), {{Letter('D'), Backspace}}),
       "AB"},
      {"Backspace on an empty name", {{Backspace}, {Letter('Q')}}, "Q"},
      {"the last letter in table order wins", {{Letter('Z'), Letter('A')}}, "Z"},
      {"space over letters; a leading space is not sent", {{Letter('B'), Space}, {Letter('C')}}, "C"},
      {"digits and other keys are ignored", {{3}, {51}, {60}, {Letter('K')}}, "K"},
      {"Backspace over Enter removes", {{Letter('A')}, {Letter('B')}, {Enter, Backspace}}, "A"},
      {"Enter at once", {}, "chicken"},
      {"Enter over a space submits", {{Letter('M')}, {Space, Enter}}, "M"},
  };
  // The fetch log is cleared in each case because RunEndOfGame made two fetches in the case
  // before.
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeKit::GetLog().fetchedUrls.clear();
    Reply("yes");
    // Then appends the Enter press that ends every case.
    Type(Then(c.presses, {{Enter}}));
    RunEndOfGame(Game());
    // Exactly two fetches, first the high-score question and then the submission.
    ASSERT_EQ(Fetched().size(), 2u);
    EXPECT_EQ(Fetched()[0], AskUrl());
    EXPECT_EQ(Fetched()[1], SubmitUrl(c.submitted));
  }
}

// A is held for three frames but is taken once, and no frame is shown until it is up: one flip for
// the A, one for the Enter.
TEST_F(EndOfGameTest, HoldingALetterGivesOneLetterAndNoFramesUntilItIsUp) {
  Reply("yes");
  const Keys a = {Letter('A')};
  FakeKit::QueueInputs({{0, 0, false, a}, {0, 0, false, a}, {0, 0, false, a}, {0, 0, false, {}},
                        {0, 0, false, {Enter}}});
  // Start-up and SetUp have flipped already, so flips are counted from this point.
  const int flipsBefore = FakeKit::GetLog().flips;
  RunEndOfGame(Game());
  ASSERT_EQ(Fetched().size(), 2u);
  EXPECT_EQ(Fetched()[1], SubmitUrl("A"));
  // One frame that reads A, one that reads Enter: nothing is shown while A is held.
  EXPECT_EQ(FakeKit::GetLog().flips, flipsBefore + 2);
}

// After a key is taken, the box waits for the letters to be up, then Space,
// Backspace and Enter, in that order: a key pressed before the one taken is
// up counts only when its own wait has already passed.
TEST_F(EndOfGameTest, KeysPressedBeforeTheLastIsUpAreWaitedForInOrder) {
  using Script = std::vector<FakeKit::InputState>;
  // Builds an input state with the pointer at (0, 0), the button up and the given keys down.
  auto held = [](Keys keys) { return FakeKit::InputState{0, 0, false, std::move(keys)}; };
  const Keys a = {Letter('A')}, none = {}, enter = {Enter};
  struct Case {
    const char* name;
    Script script;
    std::string submitted;
  };
  // In the Enter-while-A case Enter is held until after A is up, but it does not submit; only the
  // later Enter after B does, so the name is "AB".
  const Case cases[] = {
      {"A pressed while Space is held types (the leading space is not sent)",
       {held({Space}), held({Space, Letter('A')}), held(a), held(a), held(none), held(enter)}, "A"},
      {"A pressed while Backspace is held types",
       {held({Backspace}), held({Backspace, Letter('A')}), held(a), held(a), held(none), held(enter)}, "A"},
      {"Enter pressed while A is held waits to be up",
       {held(a), held({Letter('A'), Enter}), held(enter), held(enter), held(none), held({Letter('B')}),
        held(none), held(enter)},
       "AB"},
      {"Enter pressed while Backspace is held waits to be up",
       {held(a), held(none), held({Letter('C')}), held(none), held({Backspace}), held({Backspace, Enter}),
        held(enter), held(enter), held(none), held({Letter('B')}), held(none), held(enter)},
       "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeKit::GetLog().fetchedUrls.clear();
    // Clears the held input that the last case left, so its keys are not seen as still down at the
    // start of the next case.
    FakeKit::SetInput({});
    Reply("yes");
    FakeKit::QueueInputs(c.script);
    RunEndOfGame(Game());
    ASSERT_EQ(Fetched().size(), 2u);
    EXPECT_EQ(Fetched()[1], SubmitUrl(c.submitted));
  }
}

// The box's pieces from the ball sheet, in drawing order, as
// {source x1, y1, x2, y2, screen x, y}.
using Placed = std::vector<float>;
// Only draws of the ball sheet are kept; each one must be a blended region draw, and their order
// is kept.
std::vector<Placed> BoxPieces(const std::vector<FakeKit::DrawCall>& frame) {
  std::vector<Placed> pieces;
  for (const FakeKit::DrawCall& d : playing_test::DrawsOfImage(frame, "play2.tga")) {
    EXPECT_EQ(d.kind, FakeKit::DrawKind::RegionBlended);
    pieces.push_back({d.sx1, d.sy1, d.sx2, d.sy2, d.dx, d.dy});
  }
  return pieces;
}

// Five middle pieces 60 apart, each with the name field's middle right on
// top of it, then the box's ends and the field's ends; the texts over all.
TEST_F(EndOfGameTest, TheBoxAndItsNameFieldArePiecedTogetherInOrder) {
  // Box middles come from source x 386 to 446, 60 wide, at screen x 240, 300, 360, 420 and 480 and
  // y 192. The field middle follows each one at y 252. The box ends sit at 212 and 540 and the
  // field ends at 230 and 540: 14 pieces.
  const std::vector<Placed> field = {
      {386, 395, 446, 495, 240, 192}, {287, 478, 347, 504, 240, 252},
      {386, 395, 446, 495, 300, 192}, {287, 478, 347, 504, 300, 252},
      {386, 395, 446, 495, 360, 192}, {287, 478, 347, 504, 360, 252},
      {386, 395, 446, 495, 420, 192}, {287, 478, 347, 504, 420, 252},
      {386, 395, 446, 495, 480, 192}, {287, 478, 347, 504, 480, 252},
      {358, 395, 386, 495, 212, 192}, {446, 395, 473, 495, 540, 192},
      {285, 478, 295, 504, 230, 252}, {340, 478, 352, 504, 540, 252},
  };
  // The notice has the same box with no field pieces: five middles and two ends.
  const std::vector<Placed> notice = {
      {386, 395, 446, 495, 240, 192}, {386, 395, 446, 495, 300, 192}, {386, 395, 446, 495, 360, 192},
      {386, 395, 446, 495, 420, 192}, {386, 395, 446, 495, 480, 192}, {358, 395, 386, 495, 212, 192},
      {446, 395, 473, 495, 540, 192},
  };
  struct Case {
    const char* reply;
    std::vector<Placed> pieces;
  };
  // A "yes" reply opens the name entry with its field, "no" opens the notice.
  for (const Case& c : {Case{"yes", field}, Case{"no", notice}}) {
    SCOPED_TRACE(c.reply);
    Reply(c.reply);
    FakeKit::SetInput({});
    FakeKit::QueueInputs({{0, 0, false, {Enter}}});
    RunEndOfGame(Game());
    const auto& frame = FakeKit::GetLog().frames.back();
    EXPECT_EQ(BoxPieces(frame), c.pieces);
    // The grabbed frame first, then the pieces, then the lettering.
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ(frame[1].image, "grab");
    size_t lastPiece = 0, firstLetter = frame.size();
    for (size_t i = 0; i < frame.size(); ++i) {
      if (frame[i].image.ends_with("play2.tga")) lastPiece = i;
      if (frame[i].image.ends_with("font.tga")) firstLetter = std::min(firstLetter, i);
    }
    // The pieces directly follow the grab at index 1, so with the field's 14 pieces the last piece
    // is at 15 and the first letter at 16.
    EXPECT_EQ(lastPiece, 1 + c.pieces.size());
    EXPECT_EQ(firstLetter, 2 + c.pieces.size());
  }
}

TEST_F(EndOfGameTest, TheCongratulationsBoxShowsTheTypedNameOverTheGrabbedFrame) {
  for (GameMode mode : {GameMode::TimeAttack, GameMode::TopScore}) {
    Game().session.mode = mode;
    // A default reply is used because the top-score mode asks a different address than AskUrl().
    FakeKit::SetDefaultFetchReply("yes");
    Type({{Letter('J')}, {Letter('O')}, {Enter}});
    RunEndOfGame(Game());
    // The frame before Enter, with "JO" typed.
    const auto& frames = FakeKit::GetLog().frames;
    ASSERT_GE(frames.size(), 3u);
    const auto& frame = frames[frames.size() - 1];
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame[0].kind, FakeKit::DrawKind::View);
    EXPECT_EQ(frame[1].image, "grab");
    EXPECT_EQ(frame[1].kind, FakeKit::DrawKind::Region);
    EXPECT_EQ(playing_test::PanelTextAt(frame, 198), "CONGRATULATIONS!!!");
    EXPECT_EQ(playing_test::PanelTextAt(frame, 214),
              mode == GameMode::TimeAttack ? "You made a great time!" : "You made a top score!");
    EXPECT_EQ(playing_test::PanelTextAt(frame, 230), "Use the keyboard to enter your name");
    EXPECT_EQ(playing_test::PanelTextAt(frame, 260), "JO");
    // Seven field pieces at y 252: five middles and two ends, as in the field list above.
    const auto field = std::count_if(frame.begin(), frame.end(), [](const FakeKit::DrawCall& d) {
      return d.image.ends_with("play2.tga") && d.dy == 252;
    });
    EXPECT_EQ(field, 7);
  }
}

// One way the notice comes up, and the input that closes it.
struct NoticeCase {
  const char* name;
  std::optional<std::string> reply;
  FakeKit::InputState closing;
};

TEST_F(EndOfGameTest, TheNoticeBoxClosesOnAClickOrEnterAndSendsNothing) {
  // "YES" in capitals gets the notice, not the name entry, so only the exact reply "yes"
  // qualifies.
  const NoticeCase cases[] = {
      {"no connection, click", std::nullopt, {300, 300, true, {}}},
      {"not qualifying, click", "no", {300, 300, true, {}}},
      {"capital YES, Enter", "YES", {0, 0, false, {Enter}}},
  };
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeKit::GetLog().fetchedUrls.clear();
    Reply(c.reply);
    FakeKit::SetInput({});
    // Letters typed into the notice are never shown or sent.
    FakeKit::QueueInputs({{0, 0, false, {Letter('X')}}, {0, 0, false, {}}, c.closing});
    RunEndOfGame(Game());
    // Only the question is fetched, never a submission.
    EXPECT_EQ(Fetched(), std::vector<std::string>{AskUrl()});
    const auto& frame = FakeKit::GetLog().frames.back();
    EXPECT_EQ(playing_test::PanelTextAt(frame, 198), "YOU MADE A GREAT GAME!");
    EXPECT_EQ(playing_test::PanelTextAt(frame, 230), "But you can't enter the online scoring");
    EXPECT_EQ(playing_test::PanelTextAt(frame, 250), "because couldn't connect to server!");
    EXPECT_EQ(playing_test::PanelTextAt(frame, 275), "CLICK MOUSE BUTTON TO CONTINUE");
    // Nothing is drawn at 260, where the entry box shows the name, so the typed X stays hidden.
    EXPECT_EQ(playing_test::PanelTextAt(frame, 260), "");
  }
}

// The button is already down when the box opens, and the notice closes in its first pass, after a
// single flip.
TEST_F(EndOfGameTest, AButtonStillHeldClosesTheNoticeInItsFirstPass) {
  Reply(std::nullopt);
  FakeKit::SetInput({300, 300, true, {}});
  const int flipsBefore = FakeKit::GetLog().flips;
  RunEndOfGame(Game());
  EXPECT_EQ(FakeKit::GetLog().flips, flipsBefore + 1);
}

TEST_F(EndOfGameTest, ClosingTheWindowEndsTheBoxWithoutASubmission) {
  Reply("yes");
  FakeKit::InputState closing;
  closing.closeWindow = true;
  // A is typed and let go, then the window closes; the name is dropped without being submitted.
  FakeKit::QueueInputs({{0, 0, false, {Letter('A')}}, {0, 0, false, {}}, closing});
  RunEndOfGame(Game());
  EXPECT_EQ(Fetched(), std::vector<std::string>{AskUrl()});
}

// Keys tapped between two passes of the box (pressed and let go before it
// looked) are typed all the same, and a tapped Enter ends the entry.
TEST_F(EndOfGameTest, KeysTappedBetweenTwoPassesCount) {
  Reply("yes");
  std::vector<FakeKit::InputState> script;
  // Worked through: J, then a space, then O gives "J O"; Backspace removes the O, E gives "J E",
  // and the tapped Enter submits "J%20E".
  for (int key : {Letter('J'), Space, Letter('O'), Backspace, Letter('E'), Enter}) {
    FakeKit::InputState tapped;
    tapped.keysTapped = {key};
    script.push_back(tapped);
  }
  FakeKit::QueueInputs(script);
  RunEndOfGame(Game());
  EXPECT_EQ(Fetched(), (std::vector<std::string>{AskUrl(), SubmitUrl("J%20E")}));
}

// SIGTERM or SIGINT (the fake's stop signal) ends the box at once, in every
// state it can be in, and nothing is submitted.
TEST_F(EndOfGameTest, ASignalEndsTheBoxAndItsRequestsWithoutASubmission) {
  FakeKit::InputState signal;
  signal.stopSignal = true;
  FakeKit::InputState letterHeld;
  letterHeld.keysDown = {Letter('A')};
  FakeKit::InputState letterHeldSignal = letterHeld;
  letterHeldSignal.stopSignal = true;
  struct Case {
    const char* when;
    std::optional<std::string> reply;
    bool duringTheQuestion;
    std::vector<FakeKit::InputState> script;
  };
  const Case cases[] = {
      {"during the high-score question", "yes", true, {}},
      {"while the name is typed", "yes", false, {letterHeld, FakeKit::InputState{}, signal}},
      {"while a typed key is held", "yes", false, {letterHeld, letterHeld, letterHeldSignal}},
      {"on the notice", std::nullopt, false, {FakeKit::InputState{}, signal}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    // Reset clears the log in each case, so the flip bound below counts from zero; the install
    // directory is set again, as PlayingTest::SetUp does after Reset.
    FakeKit::Reset();
    FakeKit::SetInstallDir(playing_test::StubInstallDir());
    Reply(c.reply);
    // In the question case the signal comes inside the fetch, and no input is queued.
    if (c.duringTheQuestion) FakeKit::RaiseStopSignalDuringFetch(AskUrl());
    FakeKit::QueueInputs(c.script);
    RunEndOfGame(Game());
    EXPECT_EQ(Fetched(), std::vector<std::string>{AskUrl()});
    // At most three flips bounds how much the box shows before the signal ends it.
    EXPECT_LE(FakeKit::GetLog().flips, 3);
  }
}

TEST_F(EndOfGameTest, WithoutOnlinePlayNothingIsAskedOrShown) {
  Game().prefs.online = 0;
  // Any address would get an answer, so the empty fetch log shows the question was never asked.
  FakeKit::SetDefaultFetchReply("yes");
  const int flipsBefore = FakeKit::GetLog().flips;
  RunEndOfGame(Game());
  EXPECT_TRUE(Fetched().empty());
  EXPECT_EQ(FakeKit::GetLog().flips, flipsBefore);
}

}  // namespace
