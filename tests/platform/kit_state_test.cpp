// The real kit's state for the run: the reset for tests brings every part
// back to where a fresh process starts, and the kit starts again from there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>

#include "platform/frame_choice.h"
#include "platform/frame_recording.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "tests/platform/picture_files_support.h"
#include "tests/platform/virtual_pad_support.h"

namespace {

// Waits, pumping the window's events, until done() holds; false after a
// while without it.
template <typename Done>
bool PumpUntil(Done done) {
  for (int i = 0; i < 200 && !done(); ++i) KClock::Wait(5, true);
  return done();
}

TEST(KitState, ResetForTestsReturnsEveryPartToItsStart) {
  // No window manager under Xvfb gives a window the keyboard, and SDL drops
  // gamepad events of a program without it unless told.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const bool windowed = std::getenv("DISPLAY") != nullptr;
  kit::KitState& state = kit::State();

  // Every part moved away from its start.
  KitStartUp();
  const bool hadSound = state.audio.mixer != nullptr;
  // Recording, asked for before the first drawing call looks.
  TempDirectory files;
  setenv("ROTARIX_RECORD_FRAMES", (files.Path() / "frames.rec").c_str(), 1);
  ASSERT_NE(kit::Recorder(), nullptr);
  unsetenv("ROTARIX_RECORD_FRAMES");
  if (windowed) {
    // OpenGL's frames, which look up the framebuffer calls; on this machine
    // the kit's own choice may be pixman's.
    setenv("ROTARIX_FRAMES", "opengl", 1);
    KDisplay display;
    ASSERT_TRUE(display.Create(320, 240, -1, true, "Rotarix state test"));
    unsetenv("ROTARIX_FRAMES");
    ASSERT_NE(state.display.frameBuffers.genFramebuffers, nullptr);
  }
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  ASSERT_TRUE(kit::Signs().alwaysSoftware);
  unsetenv("LIBGL_ALWAYS_SOFTWARE");
  KGraphic::SetFilter(false);
  KSample::SetGlobalVolumes(10, 20);
  state.executableDirectory = "/elsewhere";
  kit::NoteKeyPress(KeyId::Space);
  state.input.buttonHeld = true;
  state.input.pressLookedAt = PressPoint{3, 4};
  ASSERT_EQ(std::raise(SIGTERM), 0);
  ASSERT_TRUE(KitStopRequested());
  kit::Curl();
  ASSERT_TRUE(state.curl.tried);
  VirtualPad pad;
  ASSERT_EQ(pad.PlugIn(), "");
  ASSERT_TRUE(PumpUntil([&] { return pad.OpenAsController(); })) << "the kit did not open the pad";
  ASSERT_EQ(state.gamepads.open.size(), 1u);
  // Pulled out before the kit hears of it: the kit still holds it open.
  pad.PullOut();

  kit::ResetStateForTests();

  EXPECT_EQ(state.executableDirectory, "");
  EXPECT_FALSE(state.started);
  EXPECT_FALSE(state.videoUp);
  EXPECT_FALSE(state.openGlLoaded);
  EXPECT_FALSE(KitStopRequested());
  EXPECT_EQ(KDisplay::Current(), nullptr);
  EXPECT_EQ(kit::CurrentDisplayImpl(), nullptr);
  EXPECT_EQ(state.display.frameBuffers.genFramebuffers, nullptr);
  EXPECT_EQ(state.display.frameBuffers.blitFramebuffer, nullptr);
  EXPECT_TRUE(state.pictures.linearFiltering);
  EXPECT_FALSE(state.input.buttonHeld);
  EXPECT_FALSE(state.input.pressLookedAt.has_value());
  EXPECT_FALSE(KControls::KeyPressed(KeyId::Space)) << "a press from before the reset";
  EXPECT_TRUE(state.gamepads.open.empty());
  EXPECT_EQ(state.audio.mixer, nullptr);
  EXPECT_EQ(state.audio.musicVolume, 100);
  EXPECT_EQ(state.audio.effectsVolume, 100);
  EXPECT_FALSE(state.curl.tried);
  EXPECT_FALSE(state.curl.started);
  EXPECT_EQ(state.curl.calls.easyInit, nullptr);
  EXPECT_FALSE(state.frameBackEnds.signsRead);
  EXPECT_FALSE(state.frameBackEnds.signs.alwaysSoftware);
  EXPECT_FALSE(state.frameBackEnds.recorderChecked);
  EXPECT_FALSE(state.frameBackEnds.recorder.On()) << "still recording into the file of before the reset";

  // And the kit starts again as in a fresh process.
  KitStartUp();
  EXPECT_TRUE(state.started);
  EXPECT_EQ(state.videoUp, windowed);
  EXPECT_EQ(state.audio.mixer != nullptr, hadSound);
  if (windowed) {
    KDisplay display;
    EXPECT_TRUE(display.Create(320, 240, -1, true, "Rotarix state test"));
    EXPECT_EQ(KDisplay::Current(), &display);
  }
  kit::ResetStateForTests();
}

}  // namespace
