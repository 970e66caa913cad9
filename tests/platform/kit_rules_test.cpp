// The kit's small rules that need no window: file names, sound levels,
// renderer names and the choice of the frames' way, the fitting of the
// picture into a window, key ids.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/audio_mixer.h"
#include "platform/exe_path.h"
#include "platform/frame_choice.h"
#include "platform/key_map.h"
#include "platform/kit.h"
#include "platform/letterbox.h"
#include "platform/renderer_check.h"

namespace {

// PathInDirectory turns each backslash into a slash, drops a single leading separator (a
// backslash, slash or colon, as the cases show) and joins the rest to the directory with one
// slash; an empty name leaves just the directory and its slash.
TEST(ExePath, MapsTheGamesNamesIntoTheDirectory) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"gfx\\play2.tga", "/opt/Rotarix/gfx/play2.tga"},
      {"\\gfx\\Pointer2.tga", "/opt/Rotarix/gfx/Pointer2.tga"},
      {"/prefs", "/opt/Rotarix/prefs"},
      {":snd\\Move.wav", "/opt/Rotarix/snd/Move.wav"},
      // Only one leading separator goes.
      {"\\\\gfx\\a.jpg", "/opt/Rotarix//gfx/a.jpg"},
      {"prefs", "/opt/Rotarix/prefs"},
      {"", "/opt/Rotarix/"},
  };
  for (const Case& c : cases) EXPECT_EQ(PathInDirectory("/opt/Rotarix", c.name), c.expected) << c.name;
}

TEST(ExePath, IsBesideTheRunningProgram) {
  // canonical follows the /proc/self/exe link to the real file of this test program, so the
  // expected path is built from the directory the binary actually sits in.
  const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
  const std::string expected = (program.parent_path() / "gfx/Font2.JPG").string();
  // The name's backslash becomes a slash and its case is kept, so "Font2.JPG" stays upper-case.
  EXPECT_EQ(KFiles::ExePath("gfx\\Font2.JPG"), expected);
}

// Every row fits heard = min(volume * global / 100, 99): 200 x 80 gives 160, capped to 99; 200 x
// 30 gives 60; 80 x 50 gives 40.
TEST(SoundLevels, FollowTheVolumeRule) {
  struct Case {
    int volume, global, heard;
  };
  const Case cases[] = {{200, 80, 99}, {200, 30, 60}, {80, 100, 80}, {80, 50, 40}, {99, 100, 99},
                        {100, 100, 99}, {80, 0, 0}, {0, 100, 0}};
  for (const Case& c : cases) EXPECT_EQ(HeardLevel(c.volume, c.global), c.heard) << c.volume << " x " << c.global;
  // GainOfLevel is linear with 99 as full gain, so level 33 is 33 / 99, a third.
  EXPECT_FLOAT_EQ(GainOfLevel(99), 1.0f);
  EXPECT_FLOAT_EQ(GainOfLevel(0), 0.0f);
  EXPECT_NEAR(GainOfLevel(33), 1.0f / 3, 1e-6);
}

// The lower-case Microsoft row has a hardware renderer name yet counts as software, so the vendor
// is matched regardless of case and decides that row by itself; null names are taken as hardware.
TEST(RendererCheck, TellsSoftwareFromHardware) {
  struct Case {
    const char* vendor;
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"VMware, Inc.", "Gallium 0.4 on softpipe", true},
      {"Microsoft Corporation", "GDI Generic", true},
      {"Mesa Project", "Software Rasterizer", true},
      {"Mesa", "Mesa X11 swrast", true},
      {"microsoft corporation", "Direct3D12 (NVIDIA)", true},
      {"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA Corporation", "NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"AMD", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSoftwareRenderer(c.vendor, c.renderer), c.software) << (c.renderer ? c.renderer : "null");
}

// Signs alone settle pixman when they rule hardware out; where they cannot, a null names pointer
// yields AskRenderer, and a second call with the renderer's names settles the step.
// hardwareAccelerated follows the names even when pixman was asked for.
TEST(FrameChoice, OpenGlWhereARealDriverDrawsPixmanWhereItWouldBeSoftware) {
  using Step = kit::FrameChoice::Step;
  using Asked = kit::FramesAsked;
  const kit::RendererNames llvmpipe{"Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)"};
  const kit::RendererNames intel{"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"};
  const kit::RendererNames nvidia{"NVIDIA Corporation", "NVIDIA GeForce GTX 1060/PCIe/SSE2"};
  struct Case {
    const char* what;
    Asked asked;
    kit::DriverSigns signs;
    const kit::RendererNames* names;
    Step step;
    bool hardware;
  };
  // x11, DRI3/DRI2, NVIDIA's GLX, render node, LIBGL_ALWAYS_SOFTWARE
  const kit::DriverSigns gpuOnX{true, true, false, true, false};
  const kit::DriverSigns xvfb{true, false, false, false, false};
  const kit::DriverSigns noDriBesideNode{true, false, false, true, false};
  const kit::DriverSigns driWithoutNode{true, true, false, false, false};
  const kit::DriverSigns softwareAsked{true, true, false, true, true};
  const kit::DriverSigns waylandWithoutNode{false, false, false, false, false};
  const kit::DriverSigns waylandWithNode{false, false, false, true, false};
  // LIBGL_ALWAYS_SOFTWARE is set here on purpose: the NVIDIA rows show that sign is ignored when
  // NVIDIA's GLX is present.
  const kit::DriverSigns nvidiaOnX{true, false, true, false, true};
  const Case cases[] = {
      // Told before any OpenGL is loaded.
      {"Xvfb: no DRI, no render node", Asked::Automatic, xvfb, nullptr, Step::Pixman, false},
      {"X without DRI beside a render node", Asked::Automatic, noDriBesideNode, nullptr, Step::Pixman, false},
      {"DRI but no render node", Asked::Automatic, driWithoutNode, nullptr, Step::Pixman, false},
      {"LIBGL_ALWAYS_SOFTWARE beside a GPU", Asked::Automatic, softwareAsked, nullptr, Step::Pixman, false},
      {"Wayland without a render node", Asked::Automatic, waylandWithoutNode, nullptr, Step::Pixman, false},
      // The signs cannot tell: the renderer's names decide.
      {"a GPU on X: ask", Asked::Automatic, gpuOnX, nullptr, Step::AskRenderer, false},
      {"a GPU on X: hardware", Asked::Automatic, gpuOnX, &intel, Step::OpenGl, true},
      {"a GPU on X, but the renderer is software", Asked::Automatic, gpuOnX, &llvmpipe, Step::Pixman, false},
      {"Wayland with a render node", Asked::Automatic, waylandWithNode, nullptr, Step::AskRenderer, false},
      // NVIDIA's driver needs neither DRI nor a render node, and ignores Mesa's switch.
      {"NVIDIA's GLX: ask", Asked::Automatic, nvidiaOnX, nullptr, Step::AskRenderer, false},
      {"NVIDIA's GLX: hardware", Asked::Automatic, nvidiaOnX, &nvidia, Step::OpenGl, true},
      // Asked for: the way as asked, the answer as the names give it.
      {"OpenGL asked for on Xvfb: ask", Asked::OpenGl, xvfb, nullptr, Step::AskRenderer, false},
      {"OpenGL asked for on Xvfb", Asked::OpenGl, xvfb, &llvmpipe, Step::OpenGl, false},
      {"pixman asked for on Xvfb", Asked::Pixman, xvfb, nullptr, Step::Pixman, false},
      {"pixman asked for beside a GPU: ask", Asked::Pixman, gpuOnX, nullptr, Step::AskRenderer, false},
      {"pixman asked for beside a GPU", Asked::Pixman, gpuOnX, &intel, Step::Pixman, true},
  };
  for (const Case& c : cases) {
    // Each case is one call; the paired ":ask" rows are the same signs before and after the
    // renderer's names are known.
    const kit::FrameChoice choice = kit::ChooseFrames(c.asked, c.signs, c.names);
    EXPECT_EQ(choice.step, c.step) << c.what;
    EXPECT_EQ(choice.hardwareAccelerated, c.hardware) << c.what;
  }
}

TEST(FrameChoice, ReadsWhatWasAskedForAndMesasSwitch) {
  // The match is exact and case-sensitive: "OpenGL" and "auto" fall back to Automatic, as does a
  // null value for an unset variable.
  EXPECT_EQ(kit::FramesAskedFor("opengl"), kit::FramesAsked::OpenGl);
  EXPECT_EQ(kit::FramesAskedFor("pixman"), kit::FramesAsked::Pixman);
  for (const char* other : {"", "OpenGL", "gl", "auto"})
    EXPECT_EQ(kit::FramesAskedFor(other), kit::FramesAsked::Automatic) << other;
  EXPECT_EQ(kit::FramesAskedFor(nullptr), kit::FramesAsked::Automatic);

  // "TRUE" and "Yes" count, while "2" and "on" do not, so only the listed forms of true, yes and 1
  // switch software on.
  for (const char* on : {"1", "true", "TRUE", "y", "Yes"}) EXPECT_TRUE(kit::MesaAlwaysSoftware(on)) << on;
  for (const char* off : {"0", "false", "no", "", "2", "on"})
    EXPECT_FALSE(kit::MesaAlwaysSoftware(off)) << off;
  EXPECT_FALSE(kit::MesaAlwaysSoftware(nullptr));
}

// The 640x480 picture is scaled by the smaller of width / 640 and height / 480 and centred:
// 1920x1080 gives 2.25, so 1440 wide at x (1920 - 1440) / 2 = 240; 1280x1024 gives 2, so 960 high
// at y (1024 - 960) / 2 = 32.
TEST(Letterbox, FitsThePictureWithBarsAndMapsThePointerBack) {
  struct Case {
    int windowWidth, windowHeight;
    ScreenRect expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},   // bars left and right
      {1280, 1024, {0, 32, 1280, 960}},     // bars above and below
  };
  for (const Case& c : cases) {
    const ScreenRect rect = FitPicture(640, 480, c.windowWidth, c.windowHeight);
    EXPECT_EQ(rect.x, c.expected.x) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(rect.y, c.expected.y) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(rect.width, c.expected.width) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(rect.height, c.expected.height) << c.windowWidth << "x" << c.windowHeight;
  }
  // 1920x1080: the picture is 1440 wide from x 240, so 2.25 window pixels a
  // logical pixel; pointers on the bars stay on the screen's edge.
  EXPECT_EQ(WindowToLogical(240, 240, 1440, 640), 0);
  // (960 - 240) * 640 / 1440 = 320, the picture's middle column.
  EXPECT_EQ(WindowToLogical(240 + 1440 / 2, 240, 1440, 640), 320);
  // The last window column of the picture gives 1439 * 640 / 1440, about 639.6, which truncates to
  // 639.
  EXPECT_EQ(WindowToLogical(1679, 240, 1440, 640), 639);
  // Positions on the left or right bar clamp to the first or last logical column instead of going
  // outside 0..639.
  EXPECT_EQ(WindowToLogical(100, 240, 1440, 640), 0);
  EXPECT_EQ(WindowToLogical(1900, 240, 1440, 640), 639);
}

// Each key id maps to at most two scancodes; the second slot holds SDL_SCANCODE_UNKNOWN when the
// key has a single one, and ids with no key, including pad buttons, negative and out-of-range ids,
// have both slots empty.
TEST(KeyIds, MatchTheKeyboard) {
  struct Case {
    int keyId;
    SDL_Scancode first, second;
  };
  // Short name so the table's empty slots line up.
  constexpr SDL_Scancode None = SDL_SCANCODE_UNKNOWN;
  const Case cases[] = {
      {KeyId::Space, SDL_SCANCODE_SPACE, None},
      {KeyId::Enter, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
      {KeyId::Backspace, SDL_SCANCODE_BACKSPACE, None},
      {KeyId::Escape, SDL_SCANCODE_ESCAPE, None},
      {KeyId::LetterA, SDL_SCANCODE_A, None},
      {KeyId::LetterA + 12, SDL_SCANCODE_M, None},
      {KeyId::LetterZ, SDL_SCANCODE_Z, None},
      {KeyId::Q, SDL_SCANCODE_Q, None},
      {KeyId::E, SDL_SCANCODE_E, None},
      {KeyId::Up, SDL_SCANCODE_UP, None},
      {KeyId::Down, SDL_SCANCODE_DOWN, None},
      {KeyId::Left, SDL_SCANCODE_LEFT, None},
      {KeyId::Right, SDL_SCANCODE_RIGHT, None},
      {KeyId::Tab, SDL_SCANCODE_TAB, None},
      {KeyId::Shift, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
      {KeyId::PageUp, SDL_SCANCODE_PAGEUP, None},
      {KeyId::PageDown, SDL_SCANCODE_PAGEDOWN, None},
      // The gamepad's own buttons and ids the kit does not know: no key.
      {KeyId::PadBack, None, None},
      {KeyId::PadStart, None, None},
      {0, None, None},
      {5, None, None},
      {23, None, None},
      {KeyId::Last + 1, None, None},
      {-1, None, None},
  };
  for (const Case& c : cases) {
    const KeysOfId keys = KeysForKeyId(c.keyId);
    EXPECT_EQ(keys.scancodes[0], c.first) << c.keyId;
    EXPECT_EQ(keys.scancodes[1], c.second) << c.keyId;
  }
  // Has searches both slots, so Enter answers to the keypad's Enter as well.
  EXPECT_TRUE(KeysForKeyId(KeyId::Enter).Has(SDL_SCANCODE_KP_ENTER));
  EXPECT_FALSE(KeysForKeyId(KeyId::Enter).Has(SDL_SCANCODE_SPACE));
  // An empty slot never matches, even when asked about SDL_SCANCODE_UNKNOWN itself.
  EXPECT_FALSE(KeysForKeyId(KeyId::Space).Has(SDL_SCANCODE_UNKNOWN));
}

}  // namespace
