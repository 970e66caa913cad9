// Shared fixture of the playing-screen tests: the fake kit over a stub
// installation (picture and sound headers only), the real start-up, and the
// playing screen entered in a chosen mode. Header only, so the board, ui and
// scores test programs can all use it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bitmap_font.h"
#include "game/app/assets.h"
#include "game/app/game_state.h"
#include "game/app/main_loop.h"
#include "tests/fake_kit/fake_kit.h"
#include "tests/fake_kit/stub_install.h"

namespace playing_test {

// Pictures and sounds as headers only: enough for the fake kit to accept them.
inline constexpr FakeKit::StubPicture StubPictures[] = {
    {"gfx/back.jpg", 640, 490},   {"gfx/PTK.tga", 64, 48},     {"gfx/menu.jpg", 256, 256},
    {"gfx/select.jpg", 512, 512}, {"gfx/play2.tga", 512, 512}, {"gfx/logo.jpg", 640, 480},
    {"gfx/font2.jpg", 512, 512},  {"gfx/font.tga", 256, 128},  {"gfx/pointer.tga", 32, 32},
    {"gfx/Pointer2.tga", 32, 32}, {"gfx/Pointer_s.tga", 32, 32},
};

inline constexpr const char* StubSounds[] = {
    "snd/Main.ogg", "snd/Select.ogg", "snd/theme.ogg", "snd/click.ogg",   "snd/over.ogg",
    "snd/spin.ogg", "snd/Clear.ogg",  "snd/Swirl.ogg", "snd/Levelup.ogg", "snd/Pop.wav",
    "snd/Set.wav",  "snd/Move.wav",
};

// Made on first use, removed when the test program ends.
inline const std::string& StubInstallDir() {
  static const FakeKit::ScratchFolder scratch("rotarix_playing_tests_");
  static const std::string dir = [] {
    FakeKit::WriteStubInstall(scratch.path(), StubPictures, StubSounds);
    return scratch.path().string();
  }();
  return dir;
}

// A full board without two equal neighbours in a row or a column, so nothing
// clears, nothing falls and no colour runs short.
inline Board CalmBoard() {
  Board board;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) board.at(x, y) = static_cast<Cell>((x + 2 * y) % 7 + 1);
  return board;
}

// The text a font drew at screen row y, read back from the recorded glyph
// draws in the order they were made.
inline std::string TextDrawnAt(const std::vector<FakeKit::DrawCall>& draws,
                               const std::string& fontPicture, GlyphTable table, float y,
                               float minX = -1e9f, float maxX = 1e9f) {
  std::string text;
  for (const FakeKit::DrawCall& draw : draws) {
    if (!draw.image.ends_with(fontPicture) || draw.dy != y) continue;
    if (draw.dx < minX || draw.dx >= maxX) continue;
    for (GlyphTable g = table; g->character != 0; ++g) {
      if (g->left == draw.sx1 && g->top == draw.sy1 && g->right == draw.sx2 &&
          g->bottom == draw.sy2) {
        text += static_cast<char>(g->character);
        break;
      }
    }
  }
  return text;
}

inline std::string PanelTextAt(const std::vector<FakeKit::DrawCall>& draws, float y) {
  return TextDrawnAt(draws, "font.tga", PanelFontGlyphs(), y);
}
inline std::string MenuTextAt(const std::vector<FakeKit::DrawCall>& draws, float y,
                              float minX = -1e9f, float maxX = 1e9f) {
  return TextDrawnAt(draws, "font2.jpg", MenuFontGlyphs(), y, minX, maxX);
}

using FakeKit::DrawsOfImage;

}  // namespace playing_test

// The real start-up over the stub installation, then the playing screen in
// the given mode. The first playing frame has not run yet.
class PlayingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeKit::Reset();
    FakeKit::SetInstallDir(playing_test::StubInstallDir());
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

  // Enters the playing screen, runs its first frame (the game starts) and
  // then puts a calm board in place, nothing animating.
  void EnterPlaying(GameMode mode) {
    Game().session.mode = mode;
    Game().screen = ScreenState::Playing;
    EnterScreen();
    FakeKit::SetMouse(5, 470, false);
    RunOneFrame();
    Game().board = playing_test::CalmBoard();
    Game().anim = BoardAnimation{};
    Game().session.gameOver = false;
  }

  // One frame of the main loop with the pointer at (x, y).
  bool Frame(int x, int y, bool down = false) {
    FakeKit::SetMouse(x, y, down);
    return RunOneFrame();
  }

  static const std::vector<FakeKit::DrawCall>& Shown() { return FakeKit::LastFrame(); }
};
