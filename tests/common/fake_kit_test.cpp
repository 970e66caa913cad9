// The fake kit must behave like the kit where tests rely on it: paths,
// scripted input, the clock, recorded draws and sounds, HTTP answers.
#include "tests/fake_kit/fake_kit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/screens/board_transform.h"
#include "platform/kit.h"

namespace {

namespace fs = std::filesystem;

class FakeKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeKit::Reset();
    // Unique per process (several builds may run their tests at once) and
    // per test; parameterised test names hold a '/'.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    // The folder is emptied before use in case an earlier run with the same process id and test
    // name left it behind.
    dir_ = fs::temp_directory_path() / ("fake_kit_test_" + std::to_string(getpid()) + "_" + test);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "gfx");
    fs::create_directories(dir_ / "snd");
    FakeKit::SetInstallDir(dir_.string());
  }
  void TearDown() override {
    fs::remove_all(dir_);
    // Resetting the kit again leaves no script or log from this test for the next one.
    FakeKit::Reset();
  }

  void WriteFile(const std::string& name, const std::string& bytes) {
    // Writing in binary keeps the bytes exactly, including zeros.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

// A grey TGA picture, uncompressed; imageType other than 2 gives a header
// the kit does not read.
std::string Tga(int width, int height, int imageType = 2, int bitsPerPixel = 24) {
  // The image type goes at offset 2, width and height low byte first at 12 to 15, and bits per
  // pixel at 16. The pixels follow as width x height x bits / 8 bytes of 0x80, so 3 x 2 at 24 bits
  // gives 18 bytes.
  std::string bytes(18, '\0');
  bytes[2] = static_cast<char>(imageType);
  bytes[12] = static_cast<char>(width & 0xFF);
  bytes[13] = static_cast<char>(width >> 8);
  bytes[14] = static_cast<char>(height & 0xFF);
  bytes[15] = static_cast<char>(height >> 8);
  bytes[16] = static_cast<char>(bitsPerPixel);
  bytes.append(static_cast<size_t>(width * height * bitsPerPixel / 8), '\x80');
  return bytes;
}

// Name passed to ExePath and the path expected under the install folder.
struct ExePathCase {
  const char* name;
  const char* expected;  // relative to the install dir
};

class ExePathTest : public FakeKitTest, public ::testing::WithParamInterface<ExePathCase> {};

TEST_P(ExePathTest, ResolvesLikeTheKit) {
  // ExePath joins the install folder and the name with '/'.
  EXPECT_EQ(KFiles::ExePath(GetParam().name), dir_.string() + "/" + GetParam().expected);
}

// Backslashes become slashes, and one leading slash, backslash or colon is dropped; "//x" keeps
// its second slash, giving "/x".
INSTANTIATE_TEST_SUITE_P(Names, ExePathTest,
                         ::testing::Values(ExePathCase{"prefs", "prefs"},
                                           ExePathCase{"gfx\\play2.tga", "gfx/play2.tga"},
                                           ExePathCase{"\\gfx\\Pointer2.tga", "gfx/Pointer2.tga"},
                                           ExePathCase{"/snd/Move.wav", "snd/Move.wav"},
                                           ExePathCase{":game", "game"},
                                           ExePathCase{"//x", "/x"}));

TEST_F(FakeKitTest, LoadsPicturesBySizeAndRecordsDrawsByName) {
  WriteFile("gfx/play2.tga", Tga(320, 200, 2, 32));
  KDisplay display;
  KGraphic picture;
  // Load takes the backslashed name through ExePath, and the picture's size comes from the TGA
  // header.
  ASSERT_TRUE(picture.Load(KFiles::ExePath("gfx\\play2.tga").c_str(), true, false, true));
  EXPECT_EQ(picture.Width(), 320);
  EXPECT_EQ(picture.Height(), 200);

  picture.DrawRegion(0, 0, 34, 34, 100, 50);
  // Draws after SetBoardTransform record the board transform's angle and zoom; ResetView ends it.
  SetBoardTransform(90.0f, 0.5f);
  // This draw's own zoom 2 and alpha 0.5 are recorded apart from the transform's values.
  picture.DrawRegionFx(34, 0, 68, 34, 10, 20, 45.0f, 2.0f, 0.5f);
  display.ResetView();
  picture.DrawRegionBlended(0, 34, 34, 68, 1, 2);

  // DrawsOf picks the draws of this picture by file name. The view reset is logged too but is not
  // among them.
  const auto draws = FakeKit::DrawsOf("play2.tga");
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].image, "gfx/play2.tga");
  EXPECT_EQ(draws[0].kind, FakeKit::DrawKind::Region);
  EXPECT_FALSE(draws[0].transform.board);
  EXPECT_EQ(draws[1].kind, FakeKit::DrawKind::RegionFx);
  EXPECT_TRUE(draws[1].transform.board);
  EXPECT_FLOAT_EQ(draws[1].transform.angle, 90.0f);
  EXPECT_FLOAT_EQ(draws[1].transform.zoom, 0.5f);
  EXPECT_FLOAT_EQ(draws[1].alpha, 0.5f);
  EXPECT_FLOAT_EQ(draws[1].zoom, 2.0f);
  EXPECT_FALSE(draws[2].transform.board) << "ResetView ends the board transform";
  EXPECT_EQ(FakeKit::GetLog().draws.size(), 4u) << "the view is recorded too";
}

struct PictureCase {
  const char* what;
  const char* name;
  std::string bytes;
  int width;  // 0: the load fails with "Non supported Format"
  int height;
};

class PictureLoadTest : public FakeKitTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureLoadTest, SizesOrRefusesLikeTheKit) {
  const PictureCase& c = GetParam();
  WriteFile(c.name, c.bytes);
  const std::string path = KFiles::ExePath(c.name);
  KGraphic picture;
  const bool loaded = picture.Load(path.c_str(), true, false, true);
  // A load succeeds exactly when the case gives a size. A failed one leaves the size at 0 x 0 and
  // shows one box with the path and "Non supported Format"; a good one shows none.
  EXPECT_EQ(loaded, c.width > 0) << c.what;
  EXPECT_EQ(picture.Width(), c.width) << c.what;
  EXPECT_EQ(picture.Height(), c.height) << c.what;
  using Box = std::pair<std::string, std::string>;
  const std::vector<Box> expectedBoxes =
      loaded ? std::vector<Box>{} : std::vector<Box>{{path, "Non supported Format"}};
  EXPECT_EQ(FakeKit::GetLog().messageBoxes, expectedBoxes) << c.what;
}

std::string JpegHeaderOnly(int width, int height) {
  // Seven fixed bytes, then height and width as big-endian 16-bit values, then ten zero bytes;
  // only the size is read from it.
  return std::string("\xFF\xD8\xFF\xC0\x00\x11\x08", 7) + char(height >> 8) + char(height & 0xFF) +
         char(width >> 8) + char(width & 0xFF) + std::string(10, '\0');
}

// A header alone is enough for a TGA or a JPEG. A TGA whose pixels are cut short, a 16-bit TGA,
// and TGA bytes under a .jpg name are all refused.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureLoadTest,
    ::testing::Values(
        PictureCase{"whole 24-bit TGA", "gfx/a.tga", Tga(3, 2), 3, 2},
        PictureCase{"header-only TGA stand-in", "gfx/b.tga", Tga(3, 2).substr(0, 18), 3, 2},
        PictureCase{"pixel data cut short", "gfx/c.tga", Tga(3, 2).substr(0, 20), 0, 0},
        PictureCase{"16-bit TGA", "gfx/d.tga", Tga(3, 2, 2, 16), 0, 0},
        PictureCase{"header-only JPEG stand-in", "gfx/e.jpg", JpegHeaderOnly(640, 480), 640, 480},
        PictureCase{"TGA named as JPEG", "gfx/f.jpg", Tga(3, 2), 0, 0}));

TEST_F(FakeKitTest, PictureFailuresShowTheKitsMessagesAndKeepWhatWasLoaded) {
  WriteFile("gfx/ok.tga", Tga(4, 4));
  WriteFile("gfx/back.jpg", "not a jpeg");
  const std::string missing = KFiles::ExePath("gfx/none.jpg");
  const std::string notJpeg = KFiles::ExePath("gfx/back.jpg");
  const std::string failing = KFiles::ExePath("gfx/ok.tga");
  KGraphic kept, never;
  ASSERT_TRUE(kept.Load(failing.c_str(), true, false, true));
  // From here every load of ok.tga fails, though the file is unchanged.
  FakeKit::FailLoad("ok.tga");
  // Both failed loads into kept leave its 4 x 4 picture in place.
  EXPECT_FALSE(kept.Load(missing.c_str(), true, false, true));
  EXPECT_FALSE(kept.Load(notJpeg.c_str(), true, false, true));
  EXPECT_FALSE(never.Load(failing.c_str(), true, false, true));
  using Box = std::pair<std::string, std::string>;
  // A missing file and a forced failure show "file not found or out of memory"; a file that is not
  // a JPEG shows "Non supported Format".
  EXPECT_EQ(FakeKit::GetLog().messageBoxes,
            (std::vector<Box>{{missing, "file not found or out of memory"},
                              {notJpeg, "Non supported Format"},
                              {failing, "file not found or out of memory"}}));
  kept.DrawRegion(0, 0, 1, 1, 0, 0);
  // never has no picture, so its draw is not recorded.
  never.DrawRegion(0, 0, 1, 1, 0, 0);
  ASSERT_EQ(FakeKit::GetLog().draws.size(), 1u) << "nothing to draw without a picture";
  EXPECT_EQ(FakeKit::GetLog().draws[0].image, "gfx/ok.tga") << "a failed load keeps the old one";
  EXPECT_EQ(kept.Width(), 4);
}

TEST_F(FakeKitTest, FlipKeepsFramesMovesTheClockAndTakesOneScriptedInput) {
  KDisplay display;
  // Each flip here moves the clock, from 1000 to 1014 on the first, and takes the next scripted
  // input. It also closes the frame: the fill becomes LastFrame and the draw log starts empty.
  FakeKit::SetClock(1000);
  FakeKit::QueueInputs({{10, 20, true, {}}, {30, 40, false, {KeyId::Space}}});
  KGraphic::FillRect(0, 0, 10, 10, 1, 0, 0, 1);
  display.Flip(true);
  EXPECT_EQ(FakeKit::Now(), 1014u);
  EXPECT_TRUE(KControls::MouseDown());
  EXPECT_EQ(KControls::MouseX(), 10);
  EXPECT_EQ(FakeKit::LastFrame().size(), 1u);
  EXPECT_TRUE(FakeKit::GetLog().draws.empty());
  display.Flip(true);
  display.Flip(true);  // script exhausted: the last state stays
  EXPECT_FALSE(KControls::MouseDown());
  EXPECT_EQ(KControls::MouseY(), 40);
  EXPECT_TRUE(KControls::KeyDown(KeyId::Space));
  // Three flips are counted; the last frame is empty because nothing was drawn before it.
  EXPECT_EQ(FakeKit::GetLog().flips, 3);
  EXPECT_TRUE(FakeKit::LastFrame().empty());
}

// As in the real kit: each look takes one press made since the last look,
// even when the button or key is already up again, with the pointer where
// the press was made until the next look or frame; presses that no look
// took lapse with the frame after their own; a wait for the release looks at
// the button as it is now.
TEST_F(FakeKitTest, LooksSeeEveryPressSinceTheLastLookOnce) {
  KDisplay display;
  FakeKit::InputState tap{5, 6};
  tap.mouseTapped = true;
  tap.keysTapped = {KeyId::Tab};
  FakeKit::QueueInputs({tap, {7, 8, true, {KeyId::Up}}, {9, 10}});
  // Three pumps take all three inputs. The current state is the last one, button up at (9, 10),
  // while the two presses wait to be looked at.
  for (int i = 0; i < 3; ++i) display.PumpMessages();
  EXPECT_FALSE(KControls::MouseStillDown());
  EXPECT_EQ(KControls::MouseX(), 9);
  // The first look takes the tap at (5, 6), although the button was never seen held, and moves the
  // pointer there until the next look.
  EXPECT_TRUE(KControls::MouseDown());
  EXPECT_EQ(KControls::MouseX(), 5);
  EXPECT_EQ(KControls::MouseY(), 6);
  EXPECT_TRUE(KControls::MouseDown());
  EXPECT_EQ(KControls::MouseX(), 7);
  // No press is left, so the pointer is back at its current (9, 10).
  EXPECT_FALSE(KControls::MouseDown());
  EXPECT_EQ(KControls::MouseX(), 9);
  // Keys work the same way: each press is seen by one KeyDown and then not again.
  EXPECT_TRUE(KControls::KeyDown(KeyId::Tab));
  EXPECT_TRUE(KControls::KeyDown(KeyId::Up));
  EXPECT_FALSE(KControls::KeyDown(KeyId::Tab));
  EXPECT_FALSE(KControls::KeyDown(KeyId::Up));

  // A tap that no look takes during its own frame or the next lapses, so it is gone after two
  // flips.
  FakeKit::QueueInputs({tap, {}});
  display.Flip(false);
  display.Flip(false);
  EXPECT_FALSE(KControls::MouseDown());
  EXPECT_FALSE(KControls::KeyDown(KeyId::Tab));
}

TEST_F(FakeKitTest, AStopSignalClosesDisplaysEndsPumpingWaitsAndRefusesRequests) {
  KDisplay display;
  // A default fetch reply and a held Enter key are set up, so only the stop signal can explain the
  // refused fetch and the ended wait.
  FakeKit::SetDefaultFetchReply("yes");
  FakeKit::SetKey(KeyId::Enter, true);
  FakeKit::InputState signal{0, 0, false, {KeyId::Enter}};
  signal.stopSignal = true;
  FakeKit::QueueInput(signal);
  EXPECT_FALSE(KitStopRequested());
  KControls::WaitKeyReleased(KeyId::Enter);  // the key stays held
  EXPECT_TRUE(KitStopRequested());
  EXPECT_TRUE(display.IsClosed());
  const uint32_t now = FakeKit::Now();
  // After the stop, a wait that pumps returns at once without moving the clock.
  KClock::Wait(1000, true);
  EXPECT_EQ(FakeKit::Now(), now);
  KClock::Wait(150, false);  // a plain pause still passes
  EXPECT_EQ(FakeKit::Now(), now + 150);
  KWeb web;
  // Requests are refused: Fetch returns null and no URL is logged, despite the default reply.
  EXPECT_EQ(web.Fetch("http://127.0.0.1/", false), nullptr);
  EXPECT_TRUE(FakeKit::GetLog().fetchedUrls.empty());
  // Reset clears the stop.
  FakeKit::Reset();
  EXPECT_FALSE(KitStopRequested());
}

TEST_F(FakeKitTest, KeepsTheLastFramesInBoundedMemory) {
  KDisplay display;
  const auto& frames = FakeKit::GetLog().frames;
  // Five times the limit plus three flips, each with one fill whose sx1 is the frame number, so
  // the kept frames can be checked for order.
  for (size_t i = 0; i < 5 * FakeKit::MaxFramesKept + 3; ++i) {
    KGraphic::FillRect(static_cast<float>(i), 0, 1, 1, 0, 0, 0, 1);
    display.Flip(false);
    // The count never exceeds the frames shown, reaches MaxFramesKept once that many were shown,
    // and stays below twice that.
    ASSERT_LE(frames.size(), i + 1);
    ASSERT_GE(frames.size(), std::min(i + 1, FakeKit::MaxFramesKept));
    ASSERT_LT(frames.size(), 2 * FakeKit::MaxFramesKept);
    // Frames stay in order, the last shown last.
    ASSERT_FLOAT_EQ(frames.back()[0].sx1, static_cast<float>(i));
    // The oldest kept frame is number i + 1 - size, so the kept frames are a run with no gaps
    // ending at the newest.
    ASSERT_FLOAT_EQ(frames.front()[0].sx1, static_cast<float>(i + 1 - frames.size()));
  }
}

TEST_F(FakeKitTest, WaitsPumpAndEndOrFailLoudly) {
  KDisplay display;
  FakeKit::SetKey(KeyId::Enter, true);
  // Enter stays held in the first scripted input and is up in the second, so the wait pumps twice.
  FakeKit::QueueInputs({{0, 0, false, {KeyId::Enter}}, {}});
  KControls::WaitKeyReleased(KeyId::Enter);
  EXPECT_EQ(FakeKit::GetLog().pumps, 2);
  // The clock was at 0 and pumping did not move it, so this plain wait leaves it at 150 and takes
  // no input.
  KClock::Wait(150, false);
  EXPECT_EQ(FakeKit::Now(), 150u);
  EXPECT_EQ(FakeKit::GetLog().pumps, 2) << "a wait without pump processes nothing";

  // Escape is held with nothing scripted to release it, so the wait throws StuckWait instead of
  // looping forever.
  FakeKit::SetKey(KeyId::Escape, true);
  EXPECT_THROW(KControls::WaitKeyReleased(KeyId::Escape), FakeKit::StuckWait);
}

TEST_F(FakeKitTest, EndlessFramesWithNothingScriptedFailLoudly) {
  KDisplay display;
  // The clock does not move between these flips.
  FakeKit::SetClockPerFlip(0);
  const auto showFrames = [&](int count) {
    for (int i = 0; i < count; ++i) display.Flip(false);
  };
  // One flip short of StuckWaitFrames passes. The queued input is taken by the next flip and
  // restarts the count, so StuckWaitFrames more flips pass too, and the batch after that goes over
  // the limit and throws.
  showFrames(FakeKit::StuckWaitFrames - 1);
  FakeKit::QueueInput({});  // a scripted change starts the count again
  showFrames(FakeKit::StuckWaitFrames);
  EXPECT_THROW(showFrames(FakeKit::StuckWaitFrames), FakeKit::StuckWait);
}

TEST_F(FakeKitTest, ClosingTheWindowIsSeenByEveryDisplay) {
  KDisplay display;
  // The display made last is the current one.
  EXPECT_EQ(KDisplay::Current(), &display);
  FakeKit::QueueInput({.closeWindow = true});
  EXPECT_FALSE(display.IsClosed());
  // Closing the window takes effect when messages are pumped, not when it is queued.
  display.PumpMessages();
  EXPECT_TRUE(display.IsClosed());
  // Reset reopens the display; Quit closes it again.
  FakeKit::Reset();
  EXPECT_FALSE(display.IsClosed());
  display.Quit();
  EXPECT_TRUE(display.IsClosed());
}

TEST_F(FakeKitTest, SoundsAreHeardAtTheirLevels) {
  // Sound files are told apart by their bytes: a RIFF...WAVE header loads as a sound and OggS as
  // Ogg, while RIFF bytes under an .ogg name are refused.
  WriteFile("snd/Move.wav", std::string("RIFF\x24\0\0\0WAVE", 12));
  WriteFile("snd/Clear.ogg", "OggS....");
  WriteFile("snd/music.ogg", "OggS....");
  WriteFile("snd/fake.ogg", "RIFF....WAVE");
  KSample move, clear, music, missing, fake;
  ASSERT_TRUE(move.Load(KFiles::ExePath("snd\\Move.wav").c_str(), 80, false));
  ASSERT_TRUE(clear.Load(KFiles::ExePath("snd\\Clear.ogg").c_str(), 200, true));
  ASSERT_TRUE(music.LoadStream(KFiles::ExePath("snd\\music.ogg").c_str()));
  // Missing sound files fail without a message box.
  EXPECT_FALSE(missing.Load(KFiles::ExePath("snd\\none.wav").c_str(), 80, false));
  EXPECT_FALSE(missing.LoadStream(KFiles::ExePath("snd\\none.ogg").c_str()));
  EXPECT_TRUE(FakeKit::GetLog().messageBoxes.empty()) << "missing sounds are silent";
  EXPECT_FALSE(fake.LoadStream(KFiles::ExePath("snd\\fake.ogg").c_str()));
  KSample reloaded;
  ASSERT_TRUE(reloaded.Load(KFiles::ExePath("snd\\Move.wav").c_str(), 80, false));
  EXPECT_FALSE(reloaded.Load(KFiles::ExePath("snd\\fake.ogg").c_str(), 80, false));
  reloaded.Play();  // a failed load leaves nothing to play
  // All the failures above leave a single message box, the Ogg detection error.
  ASSERT_EQ(FakeKit::GetLog().messageBoxes.size(), 1u);
  EXPECT_EQ(FakeKit::GetLog().messageBoxes[0].second, "error could not detect ogg file");

  // Move is heard at 80 under (50, -1) and at 40 under (-1, 50), and the stream at 40 under (50,
  // -1). So the first number scales streams and the second plain sounds; clear's 200 is capped at
  // 99.
  KSample::SetGlobalVolumes(50, -1);
  move.Play();
  clear.Play();
  music.PlayStream(true);
  KSample::SetGlobalVolumes(-1, 50);
  move.Play();
  missing.Play();

  // The failed samples, missing and reloaded, add no sound, leaving four.
  const auto& sounds = FakeKit::GetLog().sounds;
  ASSERT_EQ(sounds.size(), 4u);
  EXPECT_EQ(sounds[0].file, "snd/Move.wav");
  EXPECT_EQ(sounds[0].level, 80);
  EXPECT_EQ(sounds[1].level, 99) << "capped at the top level";
  EXPECT_EQ(sounds[2].level, 40) << "music: 80 x 50%";
  EXPECT_TRUE(sounds[2].stream);
  EXPECT_EQ(sounds[3].level, 40);
  // The loop flag: Load's for a sound, PlayStream's for a stream.
  EXPECT_EQ((std::vector<bool>{sounds[0].loop, sounds[1].loop, sounds[2].loop, sounds[3].loop}),
            (std::vector<bool>{false, true, true, false}));
  music.PlayStream(false);
  EXPECT_FALSE(FakeKit::GetLog().sounds.back().loop);
  // SoundCount matches by file name, and Move.wav was played twice.
  EXPECT_EQ(FakeKit::SoundCount("Move.wav"), 2);
}

TEST_F(FakeKitTest, FetchAnswersFromTheTable) {
  // Replies are looked up by exact URL; an empty reply is a real answer, distinct from null.
  FakeKit::SetFetchReply("http://h/a", "yes");
  FakeKit::SetFetchReply("http://h/empty", "");
  KWeb web;
  EXPECT_STREQ(web.Fetch("http://h/a", false), "yes");
  EXPECT_STREQ(web.Fetch("http://h/empty", true), "");
  // An unknown URL gets null until a default reply is set.
  EXPECT_EQ(web.Fetch("http://h/other", false), nullptr);
  FakeKit::SetDefaultFetchReply("any");
  EXPECT_STREQ(web.Fetch("http://h/other", false), "any");
  FakeKit::SetFetchReply("http://h/down", std::nullopt);
  EXPECT_EQ(web.Fetch("http://h/down", false), nullptr) << "an explicit null beats the default";
  // Every call is logged with its second argument as the direct flag; only the second call passed
  // true.
  EXPECT_EQ(FakeKit::GetLog().fetchedUrls.size(), 5u);
  EXPECT_EQ(FakeKit::GetLog().fetchedDirect, (std::vector<bool>{false, true, false, false, false}));
}

}  // namespace
