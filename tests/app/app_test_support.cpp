#include "tests/app/app_test_support.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "game/app/assets.h"
#include "game/app/main_loop.h"

namespace {

struct StubPicture {
  const char* name;
  int width, height;
};

constexpr StubPicture Pictures[] = {
    {"gfx/back.jpg", 640, 490},   {"gfx/PTK.tga", 64, 48},      {"gfx/menu.jpg", 256, 256},
    {"gfx/select.jpg", 512, 512}, {"gfx/play2.tga", 512, 512},  {"gfx/logo.jpg", 640, 480},
    {"gfx/font2.jpg", 512, 128},  {"gfx/font.tga", 256, 128},   {"gfx/pointer.tga", 32, 32},
    {"gfx/Pointer2.tga", 32, 32}, {"gfx/Pointer_s.tga", 32, 32},
};

constexpr const char* Sounds[] = {
    "snd/Main.ogg",  "snd/Select.ogg", "snd/theme.ogg", "snd/click.ogg",
    "snd/over.ogg",  "snd/spin.ogg",   "snd/Clear.ogg", "snd/Swirl.ogg",
    "snd/Pop.wav",   "snd/Set.wav",    "snd/Move.wav",  "snd/Levelup.ogg",
};

void Put16(std::string& bytes, int value, bool bigEndian) {
  const char low = static_cast<char>(value & 0xFF), high = static_cast<char>(value >> 8);
  bytes += bigEndian ? high : low;
  bytes += bigEndian ? low : high;
}

// A TGA header of a 32-bit true-colour picture (pixels are never read).
std::string TgaHeader(int width, int height) {
  std::string bytes(12, '\0');
  bytes[2] = 2;
  Put16(bytes, width, false);
  Put16(bytes, height, false);
  bytes += static_cast<char>(32);
  bytes += static_cast<char>(8);
  return bytes;
}

// A JPEG start with its frame header, which is where the size lives.
std::string JpegHeader(int width, int height) {
  std::string bytes = "\xFF\xD8\xFF\xC0";
  Put16(bytes, 17, true);
  bytes += static_cast<char>(8);
  Put16(bytes, height, true);
  Put16(bytes, width, true);
  bytes += std::string(10, '\0');
  return bytes;
}

std::string SoundStub(const std::string& name) {
  if (name.ends_with(".ogg")) return "OggS" + std::string(60, '\0');
  return std::string("RIFF\x24\0\0\0WAVE", 12) + std::string(40, '\0');
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Made on first use, removed when the test program ends.
struct StubInstall {
  std::filesystem::path dir;
  StubInstall();
  ~StubInstall() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

StubInstall::StubInstall()
    : dir(std::filesystem::temp_directory_path() /
          ("rotarix_app_tests_" + std::to_string(::getpid()))) {
  for (const StubPicture& picture : Pictures) {
    const std::string name = picture.name;
    WriteFile(dir / name, name.ends_with(".tga") ? TgaHeader(picture.width, picture.height)
                                                 : JpegHeader(picture.width, picture.height));
  }
  for (const char* sound : Sounds) WriteFile(dir / sound, SoundStub(sound));
}

}  // namespace

const std::string& StubInstallDir() {
  static const StubInstall install;
  static const std::string dir = install.dir.string();
  return dir;
}

void AppTest::SetUp() {
  FakeKit::Reset();
  FakeKit::SetInstallDir(StubInstallDir());
  ResetGameState();
}

void AppTest::TearDown() { ResetGameState(); }

void AppTest::StartOnMainMenu() {
  ASSERT_TRUE(StartUpGame());
  FakeKit::SetMouse(Point::NowhereX, Point::NowhereY, false);
  ASSERT_TRUE(RunOneFrame());
  ASSERT_EQ(Game().screen, ScreenState::MainMenu);
}

bool AppTest::Frame(int x, int y, bool down) {
  FakeKit::SetMouse(x, y, down);
  return RunOneFrame();
}

void AppTest::Enter(ScreenState screen) {
  Game().screen = screen;
  EnterScreen();
}

std::vector<FakeKit::DrawCall> AppTest::LastFrameDrawsOf(const std::string& suffix) const {
  std::vector<FakeKit::DrawCall> found;
  for (const FakeKit::DrawCall& draw : FakeKit::LastFrame()) {
    if (draw.image.ends_with(suffix)) found.push_back(draw);
  }
  return found;
}

void ExpectEverythingReleased() {
  const FakeKit::Log& log = FakeKit::GetLog();
  auto sorted = [](std::vector<std::string> names) {
    std::erase(names, "grab");
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(sorted(log.loadedImages), sorted(log.releasedImages));
  EXPECT_EQ(sorted(log.loadedSounds), sorted(log.releasedSounds));
}
