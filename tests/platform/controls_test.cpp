// The real kit's input under X: presses are never lost between two looks,
// the keypad's Enter is Enter, presses do not carry over to a new window,
// and a gamepad (SDL's virtual one, no device needed) stands for keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "tests/platform/virtual_pad_support.h"

namespace {

class Controls : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // There is no window manager under Xvfb to give the window the keyboard,
    // and SDL drops gamepad events of a program without it unless told.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    KitStartUp();
  }
  static void TearDownTestSuite() { kit::ResetStateForTests(); }

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open a window on";
    display = std::make_unique<KDisplay>();
    ASSERT_TRUE(display->Create(320, 240, -1, true, "Rotarix controls test"));
    // The window's own start-up events first, and every look taken.
    for (int i = 0; i < 3; ++i) display->Flip(false);
    TakeAllLooks();
  }

  void TearDown() override { display.reset(); }

  static void TakeAllLooks() {
    KControls::MouseDown();
    for (int id = 0; id <= KeyId::Last; ++id) KControls::KeyDown(id);
  }

  Uint32 WindowId() const { return SDL_GetWindowID(kit::CurrentDisplayImpl()->window); }

  // A left button event as X delivers it to the window, at a window point.
  void SendButton(Uint32 type, Uint32 windowId, int x = 10, int y = 20) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
  void SendClick(int x = 10, int y = 20) {
    SendButton(SDL_MOUSEBUTTONDOWN, WindowId(), x, y);
    SendButton(SDL_MOUSEBUTTONUP, WindowId(), x, y);
  }

  void SendKey(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = WindowId();
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
  }
  void SendTap(SDL_Scancode scancode) {
    SendKey(SDL_KEYDOWN, scancode);
    SendKey(SDL_KEYUP, scancode);
  }

  // What a frame's worth of pumping does: every pending event handled.
  void Pump() { KClock::Wait(0, true); }

  std::unique_ptr<KDisplay> display;
};

TEST_F(Controls, AClickSentAsOnePairIsSeenByTheNextLookAndReleasedAtTheOneAfter) {
  // Held from the press to the release, on this window's events.
  SendButton(SDL_MOUSEBUTTONDOWN, WindowId());
  Pump();
  EXPECT_TRUE(KControls::MouseStillDown());
  EXPECT_TRUE(KControls::MouseDown());
  EXPECT_TRUE(KControls::MouseDown());
  SendButton(SDL_MOUSEBUTTONUP, WindowId());
  Pump();
  EXPECT_FALSE(KControls::MouseStillDown());
  EXPECT_FALSE(KControls::MouseDown());

  SendClick();
  display->Flip(false);
  EXPECT_FALSE(KControls::MouseStillDown());  // a wait for the release ends at once
  EXPECT_TRUE(KControls::MouseDown());
  EXPECT_FALSE(KControls::MouseStillDown());
  EXPECT_FALSE(KControls::MouseDown());

  // Two clicks between two looks are seen by two looks, each where it was
  // made (the window is as large as the picture: window point = logical
  // point), until the next look or frame; a press no look took in the frame
  // after its own lapses.
  int windowX = 0;
  int windowY = 0;
  SDL_GetWindowPosition(kit::CurrentDisplayImpl()->window, &windowX, &windowY);
  SDL_WarpMouseGlobal(windowX + 300, windowY + 200);
  // The server moves the pointer in its own time: up to ten seconds on a busy machine.
  for (int i = 0; i < 1000 && (KControls::MouseX() != 300 || KControls::MouseY() != 200); ++i)
    KClock::Wait(10, true);
  ASSERT_EQ(KControls::MouseX(), 300);
  ASSERT_EQ(KControls::MouseY(), 200);
  SendClick(198, 102);
  SendClick(25, 158);
  Pump();
  EXPECT_TRUE(KControls::MouseDown());
  EXPECT_EQ(KControls::MouseX(), 198);
  EXPECT_EQ(KControls::MouseY(), 102);
  EXPECT_TRUE(KControls::MouseDown());
  EXPECT_EQ(KControls::MouseX(), 25);
  EXPECT_EQ(KControls::MouseY(), 158);
  display->Flip(false);
  EXPECT_EQ(KControls::MouseX(), 300);
  EXPECT_EQ(KControls::MouseY(), 200);
  EXPECT_FALSE(KControls::MouseDown());
  SendClick();
  display->Flip(false);
  display->Flip(false);
  EXPECT_FALSE(KControls::MouseDown());
}

TEST_F(Controls, PressesOfOtherOrPastWindowsDoNotCount) {
  SendButton(SDL_MOUSEBUTTONDOWN, WindowId() + 1000);
  Pump();
  EXPECT_FALSE(KControls::MouseDown());

  // A press on this window, then the window goes and another comes (the
  // launcher's probe window and then its own) before the release: the new
  // one has neither a press nor the button held.
  SendButton(SDL_MOUSEBUTTONDOWN, WindowId());
  SendTap(SDL_SCANCODE_RETURN);
  Pump();
  EXPECT_TRUE(KControls::MouseStillDown());
  display = std::make_unique<KDisplay>();
  ASSERT_TRUE(display->Create(320, 240, -1, true, "Rotarix controls test, again"));
  EXPECT_FALSE(KControls::MouseStillDown());
  EXPECT_FALSE(KControls::MouseDown());
  EXPECT_FALSE(KControls::KeyDown(KeyId::Enter));
}

TEST_F(Controls, KeyTapsAreSeenOnceByTheirIdsAndTheKeypadEnterIsEnter) {
  struct Case {
    SDL_Scancode key;
    int keyId;
  };
  const Case cases[] = {{SDL_SCANCODE_KP_ENTER, KeyId::Enter}, {SDL_SCANCODE_RETURN, KeyId::Enter},
                        {SDL_SCANCODE_RSHIFT, KeyId::Shift},   {SDL_SCANCODE_TAB, KeyId::Tab},
                        {SDL_SCANCODE_PAGEDOWN, KeyId::PageDown}, {SDL_SCANCODE_LEFT, KeyId::Left},
                        {SDL_SCANCODE_Q, KeyId::Q},            {SDL_SCANCODE_SPACE, KeyId::Space}};
  for (const Case& c : cases) {
    SendTap(c.key);
    display->Flip(false);
    EXPECT_FALSE(KControls::KeyDown(KeyId::Escape)) << c.keyId;
    EXPECT_TRUE(KControls::KeyDown(c.keyId)) << c.keyId;
    EXPECT_FALSE(KControls::KeyDown(c.keyId)) << c.keyId;
  }
  // The keyboard's own repeats while a key is held are no new presses.
  SendKey(SDL_KEYDOWN, SDL_SCANCODE_E, true);
  Pump();
  EXPECT_FALSE(KControls::KeyDown(KeyId::E));
}

// A gamepad plugged in while the program runs: SDL's virtual one.
class Gamepad : public Controls {
 protected:
  void SetUp() override {
    Controls::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(pad.PlugIn(), "");
    id = pad.Id();
    // The kit opens it on the plug-in event.
    for (int i = 0; i < 100 && !pad.OpenAsController(); ++i) KClock::Wait(5, true);
    ASSERT_TRUE(pad.OpenAsController()) << "the kit did not open the pad";
  }

  void TearDown() override {
    if (pad.PullOut()) WaitUntilClosed();
    Controls::TearDown();
  }

  // The kit closes the pad on the pull-out event.
  void WaitUntilClosed() {
    for (int i = 0; i < 100 && SDL_GameControllerFromInstanceID(id); ++i) KClock::Wait(5, true);
  }

  // A button or axis change, seen once the pad's state has been read.
  void SetButton(SDL_GameControllerButton button, bool down) {
    pad.SetButton(button, down);
    Pump();
    Pump();
  }
  void SetAxis(SDL_GameControllerAxis axis, int value) {
    pad.SetAxis(axis, value);
    Pump();
    Pump();
  }

  VirtualPad pad;
  SDL_JoystickID id = -1;
};

TEST_F(Gamepad, ButtonsStandForTheirKeysAndAPushBetweenLooksIsKept) {
  struct Case {
    SDL_GameControllerButton button;
    int keyId;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, KeyId::Enter},
                        {SDL_CONTROLLER_BUTTON_B, KeyId::PadBack},
                        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyId::Up},
                        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyId::Down},
                        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyId::Left},
                        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyId::Right},
                        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyId::PadLeftShoulder},
                        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyId::PadRightShoulder},
                        {SDL_CONTROLLER_BUTTON_START, KeyId::PadStart}};
  for (const Case& c : cases) {
    SetButton(c.button, true);
    EXPECT_TRUE(KControls::KeyDown(c.keyId)) << c.keyId;
    EXPECT_TRUE(KControls::KeyDown(c.keyId)) << c.keyId << ": held";
    SetButton(c.button, false);
    EXPECT_FALSE(KControls::KeyDown(c.keyId)) << c.keyId << ": released";
    // Pushed and let go between two looks.
    SetButton(c.button, true);
    SetButton(c.button, false);
    EXPECT_TRUE(KControls::KeyDown(c.keyId)) << c.keyId << ": quick push";
    EXPECT_FALSE(KControls::KeyDown(c.keyId)) << c.keyId << ": after the quick push";
  }
  // Buttons without a meaning stand for nothing.
  SetButton(SDL_CONTROLLER_BUTTON_X, true);
  for (int keyId = 0; keyId <= KeyId::Last; ++keyId) EXPECT_FALSE(KControls::KeyDown(keyId)) << keyId;
  SetButton(SDL_CONTROLLER_BUTTON_X, false);
}

TEST_F(Gamepad, TheLeftStickStepsOncePerPushPastItsDeadZone) {
  SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -12000);  // inside the dead zone
  EXPECT_FALSE(KControls::KeyDown(KeyId::Left));
  SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_TRUE(KControls::KeyDown(KeyId::Left));
  SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -12000);  // easing off, not yet back
  EXPECT_TRUE(KControls::KeyDown(KeyId::Left));
  SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000);  // no new push
  SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_FALSE(KControls::KeyDown(KeyId::Left));

  // A push and its return between two looks is one step; down is +y.
  SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_TRUE(KControls::KeyDown(KeyId::Down));
  EXPECT_FALSE(KControls::KeyDown(KeyId::Down));
  EXPECT_FALSE(KControls::KeyDown(KeyId::Up));
  SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  EXPECT_TRUE(KControls::KeyDown(KeyId::Up));
  SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  // The right stick stands for nothing.
  SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  EXPECT_FALSE(KControls::KeyDown(KeyId::Right));
}

TEST_F(Gamepad, PullingItOutClosesItAndReleasesWhatItHeld) {
  SetButton(SDL_CONTROLLER_BUTTON_B, true);
  SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  EXPECT_TRUE(KControls::KeyDown(KeyId::PadBack));
  EXPECT_TRUE(KControls::KeyDown(KeyId::Right));
  ASSERT_TRUE(pad.PullOut()) << SDL_GetError();
  WaitUntilClosed();
  EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr);
  EXPECT_FALSE(KControls::KeyDown(KeyId::PadBack));
  EXPECT_FALSE(KControls::KeyDown(KeyId::Right));
}

}  // namespace
