#include "tests/launcher/launcher_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/bitmap_font.h"
#include "common/prefs.h"

namespace {

namespace fs = std::filesystem;

struct StubPicture {
  const char* name;
  int width, height;
};

constexpr StubPicture Pictures[] = {
    {"gfx/blauncher.jpg", 640, 480}, {"gfx/bbutyes.tga", 20, 20}, {"gfx/bbut.tga", 77, 34},
    {"gfx/bbutno.tga", 20, 20},      {"gfx/page1.jpg", 640, 480}, {"gfx/font.tga", 256, 128},
    {"gfx/pointer.tga", 32, 32},     {"gfx/Pointer2.tga", 32, 32}, {"gfx/Pointer_s.tga", 32, 32},
};

constexpr const char* Sounds[] = {"snd/tik.ogg", "snd/over.ogg", "snd/Main.ogg"};

void Put16(std::string& bytes, int value, bool bigEndian) {
  const char low = static_cast<char>(value & 0xFF), high = static_cast<char>(value >> 8);
  bytes += bigEndian ? high : low;
  bytes += bigEndian ? low : high;
}

// A 32-bit true-colour TGA header (the fake never reads pixels).
std::string TgaHeader(int width, int height) {
  std::string bytes(12, '\0');
  bytes[2] = 2;
  Put16(bytes, width, false);
  Put16(bytes, height, false);
  bytes += static_cast<char>(32);
  bytes += static_cast<char>(8);
  return bytes;
}

// A JPEG start with its frame header, where the size lives.
std::string JpegHeader(int width, int height) {
  std::string bytes = "\xFF\xD8\xFF\xC0";
  Put16(bytes, 17, true);
  bytes += static_cast<char>(8);
  Put16(bytes, height, true);
  Put16(bytes, width, true);
  bytes += std::string(10, '\0');
  return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Removed when the test program ends.
struct ScratchRoot {
  fs::path dir = fs::temp_directory_path() / ("rotarix_launcher_tests_" + std::to_string(getpid()));
  ~ScratchRoot() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

const fs::path& Scratch() {
  static const ScratchRoot root;
  return root.dir;
}

struct ExpectedGlyph {
  float sx1, sy1, sx2, sy2, dx, dy;
};

struct TextBlits {
  std::vector<ExpectedGlyph> glyphs;
  int width = 0;  // the pen's movement over the whole text
};

// The blits the launcher font makes for a text, from its glyph table.
TextBlits BlitsOf(const std::string& text, int x, int y) {
  TextBlits blits;
  for (const char c : text) {
    for (GlyphTable entry = LauncherFontGlyphs(); entry->character != 0; ++entry) {
      if (entry->character != static_cast<unsigned char>(c)) continue;
      blits.glyphs.push_back({float(entry->left), float(entry->top), float(entry->right),
                              float(entry->bottom), float(x + blits.width), float(y)});
      blits.width += entry->advance;
      break;
    }
  }
  return blits;
}

bool SameBlit(const FakeKit::DrawCall& draw, const ExpectedGlyph& glyph) {
  return draw.kind == FakeKit::DrawKind::RegionBlended && draw.sx1 == glyph.sx1 &&
         draw.sy1 == glyph.sy1 && draw.sx2 == glyph.sx2 && draw.sy2 == glyph.sy2 &&
         draw.dx == glyph.dx && draw.dy == glyph.dy;
}

}  // namespace

std::string MakeStubInstall(const std::string& name, bool withSounds) {
  const fs::path dir = Scratch() / name;
  fs::remove_all(dir);
  for (const StubPicture& picture : Pictures) {
    const std::string file = picture.name;
    WriteFile(dir / file, file.ends_with(".tga") ? TgaHeader(picture.width, picture.height)
                                                 : JpegHeader(picture.width, picture.height));
  }
  if (withSounds) {
    for (const std::string sound : Sounds) WriteFile(dir / sound, "OggS" + std::string(60, '\0'));
  }
  return dir.string();
}

void LauncherTest::SetUp() {
  FakeKit::Reset();
  installDir = MakeStubInstall(testing::UnitTest::GetInstance()->current_test_info()->name());
  FakeKit::SetInstallDir(installDir);
}

void LauncherTest::TearDown() {
  state = LauncherState{};
  std::error_code ignored;
  fs::remove_all(installDir, ignored);
}

std::string LauncherTest::PrefsPath() const { return installDir + "/prefs"; }

void LauncherTest::WritePrefsFields(int32_t windowed, int32_t online) const {
  ASSERT_TRUE(WritePrefsFile(PrefsPath(), Prefs{windowed, online}));
}

std::optional<std::vector<unsigned char>> LauncherTest::PrefsBytes() const {
  std::ifstream file(PrefsPath(), std::ios::binary);
  if (!file) return std::nullopt;
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(file),
                                    std::istreambuf_iterator<char>());
}

void LauncherTest::StartUp() {
  ASSERT_TRUE(StartUpLauncher(state));
  ASSERT_NE(state.display, nullptr);
}

bool LauncherTest::Frame(int x, int y, bool down) {
  FakeKit::SetMouse(x, y, down);
  return RunLauncherFrame(state);
}

bool LauncherTest::Click(int x, int y, int heldPumps) {
  FakeKit::InputState held;
  held.mouseX = x;
  held.mouseY = y;
  held.mouseDown = true;
  std::vector<FakeKit::InputState> script(static_cast<size_t>(heldPumps), held);
  FakeKit::InputState released = held;
  released.mouseDown = false;
  script.push_back(released);
  FakeKit::SetInput(held);
  FakeKit::QueueInputs(script);
  return RunLauncherFrame(state);
}

std::vector<FakeKit::DrawCall> LastFrameDrawsOf(const std::string& suffix) {
  std::vector<FakeKit::DrawCall> found;
  for (const FakeKit::DrawCall& draw : FakeKit::LastFrame()) {
    if (draw.image.ends_with(suffix)) found.push_back(draw);
  }
  return found;
}

bool LastFrameShowsText(const std::string& text, int x, int y) {
  const std::vector<FakeKit::DrawCall> fontDraws = LastFrameDrawsOf("gfx/font.tga");
  const std::vector<ExpectedGlyph> glyphs = BlitsOf(text, x, y).glyphs;
  if (glyphs.empty()) return false;
  return std::search(fontDraws.begin(), fontDraws.end(), glyphs.begin(), glyphs.end(),
                     SameBlit) != fontDraws.end();
}

bool LastFrameShowsCentredText(const std::string& text, int x1, int x2, int y) {
  return LastFrameShowsText(text, x1 + (x2 - x1 - BlitsOf(text, 0, 0).width) / 2, y);
}
