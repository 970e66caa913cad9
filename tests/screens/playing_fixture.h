// Shared fixture of the playing-screen tests: the fake kit over the game's
// stub installation, the real start-up, and the playing screen entered in a
// chosen mode.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/main_loop.h"
#include "game/app/screen_flow.h"
#include "game/board/board_timing.h"
#include "game/board/rules/gravity.h"
#include "game/screens/playing_screen.h"
#include "tests/fake_kit/drawn_text.h"
#include "tests/fake_kit/fake_kit.h"
#include "tests/fake_kit/game_stub_install.h"

namespace playing_test {

// A full board without two equal neighbours in a row or a column, so nothing
// clears, nothing falls and no colour runs short.
inline Board CalmBoard() {
  Board board;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) board.at(x, y) = static_cast<Cell>((x + 2 * y) % 7 + 1);
  return board;
}

inline const std::string& StubInstallDir() { return GameStubInstallDir(); }

using FakeKit::DrawsOfImage;
using FakeKit::MenuTextAt;
using FakeKit::PanelTextAt;

}  // namespace playing_test

// The real start-up over the stub installation, then the playing screen in
// the given mode. The first playing frame has not run yet.
class PlayingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeKit::Reset();
    FakeKit::SetInstallDir(GameStubInstallDir());
    ResetGameState();
    ASSERT_TRUE(StartUpGame()) << MessageBoxes();
  }
  static std::string MessageBoxes() {
    std::string all;
    for (const auto& [caption, text] : FakeKit::GetLog().messageBoxes) {
      all += caption + ": " + text + "\n";
    }
    return all;
  }
  void TearDown() override { ResetGameState(); }

  // Enters the playing screen in the mode already set, running no frame.
  static void EnterPlaying() {
    Game().screen = ScreenState::Playing;
    EnterScreen(Game(), FakeKit::Now());
  }

  // Enters the playing screen, runs its first frame (the game starts) and
  // then puts a calm board in place, nothing animating.
  void EnterPlayingIn(GameMode mode) {
    Game().session.mode = mode;
    EnterPlaying();
    FakeKit::SetMouse(5, 470, false);
    RunOneFrame();
    Game().board = playing_test::CalmBoard();
    Game().anim = BoardAnimation{};
    Game().session.gameOver = false;
  }

  // A calm top-score game with 50 points to spend, no sound played yet: the
  // start of the input tests.
  void EnterCalmTopScoreWithFiftyPoints() {
    EnterPlayingIn(GameMode::TopScore);
    Game().session.score = 50;
    FakeKit::GetLog().sounds.clear();
  }

  // One frame of the main loop with the pointer at (x, y).
  bool Frame(int x, int y, bool down = false) {
    FakeKit::SetMouse(x, y, down);
    return RunOneFrame();
  }

  static const std::vector<FakeKit::DrawCall>& Shown() { return FakeKit::LastFrame(); }

  // What a phase of a frame is handed, with the pointer away from every button.
  static FrameInput Now(bool pressed = false) { return {pressed, 5, 470, FakeKit::Now()}; }

  // Runs the playing screen's real frames (draw phase only, the pointer away
  // from every button) at speed 5 with 14 ms frames until the board is idle
  // and nothing is left to fall or find, or the frame limit is reached.
  // Returns the number of frames run.
  static int RunPlayingFramesUntilSettled(int frameLimit = 5000) {
    GameState& game = Game();
    game.session.speed = 5;
    for (int frame = 1; frame <= frameLimit; ++frame) {
      FakeKit::AdvanceClock(14);
      PlayFrameBoard(game, Now());
      FakeKit::GetLog().draws.clear();  // no flip: keep the log small
      if (BoardIdle(game.anim) && game.anim.spin == SpinKind::None && !HasBallOverGap(game.board))
        return frame;
    }
    return frameLimit;
  }
};
