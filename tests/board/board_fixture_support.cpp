/*
 * Builds the board fixture's fake installation and runs board frames without drawing. SetUp resets
 * the game and the fake kit, makes a fresh temporary folder, and writes a stub file for every
 * sound effect plus a 2 x 2 sprite sheet. Only then does it create the display and load the
 * sounds, so the loader finds every file it asks for. Tests add and remove level files in the same
 * folder. RunBoardFrames changes the animation state and calls the board rules directly, one 14 ms
 * clock step per frame.
 */
#include "tests/board/board_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/app/assets.h"
#include "game/board/match_resolution.h"
#include "game/board/moves.h"
#include "game/board/rules/gravity.h"
#include "platform/kit.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A 2 x 2 uncompressed 32-bit picture.
std::string TinyTga() {
  // The 18-byte TGA header: image type 2 (uncompressed true colour), width 2 at byte 12, height 2
  // at byte 14, 32 bits per pixel at byte 16, and 8 alpha bits in the descriptor. Sixteen bytes of
  // pixels follow.
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = 2;
  bytes[14] = 2;
  bytes[16] = 32;
  bytes[17] = 8;
  bytes += std::string(2 * 2 * 4, '\x7f');
  return bytes;
}

std::string SoundBytes(const std::string& name) {
  // Only the leading signature is real, OggS for Ogg and RIFF/WAVE for WAV. The rest is zero
  // padding.
  if (name.find(".ogg") != std::string::npos) return "OggS" + std::string(60, '\0');
  return std::string("RIFF\x24\0\0\0WAVE", 12) + std::string(60, '\0');
}

}  // namespace

void BoardFixture::SetUp() {
  ResetGameState();
  FakeKit::Reset();
  char pattern[] = "/tmp/rotarix_board_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  installDir = pattern;
  FakeKit::SetInstallDir(installDir);
  for (int effect = 0; effect < static_cast<int>(Effect::Count); ++effect) {
    std::string name = EffectFile(static_cast<Effect>(effect));
    // Effect names use backslashes; these become slashes so the files land in subfolders on POSIX.
    for (char& c : name)
      if (c == '\\') c = '/';
    WriteFile(std::filesystem::path(installDir) / name, SoundBytes(name));
  }
  WriteFile(std::filesystem::path(installDir) / "gfx/play2.tga", TinyTga());
  game().display = std::make_unique<KDisplay>();
  // Must come after the files are written, since it loads each effect from the folder.
  LoadSounds();
}

void BoardFixture::TearDown() {
  ResetGameState();
  FakeKit::Reset();
  std::filesystem::remove_all(installDir);
}

void BoardFixture::WriteLevel(int level, const std::string& text) {
  WriteFile(std::filesystem::path(installDir) / ("gfx/level0" + std::to_string(level) + ".dat"), text);
}

void BoardFixture::RemoveLevel(int level) {
  std::filesystem::remove(std::filesystem::path(installDir) / ("gfx/level0" + std::to_string(level) + ".dat"));
}

void BoardFixture::LoadBallSheet() { LoadSlotImage(Slot::BallSheet, "gfx\\play2.tga"); }

int RunBoardFrames(int frameLimit) {
  GameState& game = Game();
  BoardAnimation& anim = game.anim;
  game.session.speed = 5;
  for (int frame = 1; frame <= frameLimit; ++frame) {
    FakeKit::AdvanceClock(14);
    // A fall is held while a spin runs. Each frame adds 2, so a fall started at 1 passes 34 on its
    // 17th frame (1 + 2 * 17 = 35). GravityStep then moves the balls one cell.
    if (anim.dropOffset > 0 && anim.spin == SpinKind::None) {
      anim.dropOffset = static_cast<int16_t>(anim.dropOffset + 2);
      if (anim.dropOffset > 34) {
        anim.dropOffset = 0;
        GravityStep();
      }
    }
    if (anim.clearing) {
      anim.animStep = static_cast<int16_t>(anim.animStep + 1);
      // The third clearing frame finishes the clearing.
      if (anim.animStep >= 3) FinishClearing();
    }
    if (anim.spin != SpinKind::None) SpinStep();
    const bool sliding = anim.slideLeftRow >= 0 || anim.slideRightRow >= 0;
    // A new fall starts only when nothing is falling or sliding.
    if (anim.dropOffset == 0 && !sliding && HasBallOverGap(game.board)) anim.dropOffset = 1;
    // A slide's 34 ticks come one a frame at speed 5.
    if (sliding && ++anim.animStep >= 34) {
      anim.slideLeftRow = -1;
      anim.slideRightRow = -1;
    }
    const bool idle = anim.dropOffset == 0 && anim.slideLeftRow < 0 && anim.slideRightRow < 0 &&
                      !anim.clearing;
    // Evaluation can start a clearing, a spin or a new fall; the loop then goes on until none is
    // left.
    if (idle) {
      EvaluateBoard();
      if (!anim.clearing && anim.spin == SpinKind::None && !HasBallOverGap(game.board)) return frame;
    }
  }
  return frameLimit;
}
