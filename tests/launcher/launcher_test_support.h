// Shared fixture of the launcher tests: the fake kit over a stub installation
// (picture headers and sound stubs, enough for the fake to load them) and a
// launcher record of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher/launcher_run.h"
#include "launcher/launcher_state.h"
#include "tests/fake_kit/fake_kit.h"

// Makes an installation with every picture and, unless told otherwise, every
// sound the launcher loads; returns its directory.
std::string MakeStubInstall(const std::string& name, bool withSounds = true);

// Points of the launcher window.
namespace LauncherPoint {
inline constexpr int PlayX = 180, PlayY = 210;
inline constexpr int QuitX = 260, QuitY = 210;
inline constexpr int FullScreenX = 165, FullScreenY = 158;
inline constexpr int OnlineX = 25, OnlineY = 158;
inline constexpr int NowhereX = 100, NowhereY = 40;
}  // namespace LauncherPoint

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string PrefsPath() const;
  // "prefs" with the two fields, or raw bytes.
  void WritePrefsFields(int32_t windowed, int32_t online) const;
  // The file's bytes, or nothing when it does not exist.
  std::optional<std::vector<unsigned char>> PrefsBytes() const;

  // Start-up with a hardware-accelerated driver; the launcher window is open.
  void StartUp();
  // One main-loop frame with the pointer at (x, y); RunLauncherFrame's result.
  bool Frame(int x, int y, bool down = false);
  // A press at (x, y) held for heldPumps pumps, then released there.
  bool Click(int x, int y, int heldPumps = 3);

  std::string installDir;
  LauncherState state;
};

using FakeKit::LastFrameDrawsOf;
// Whether the last shown frame drew text with the launcher font, its first
// glyph's top-left corner at (x, y).
bool LastFrameShowsText(const std::string& text, int x, int y);
// The same, centred between x1 and x2 the way the launcher centres its texts.
bool LastFrameShowsCentredText(const std::string& text, int x1, int x2, int y);
