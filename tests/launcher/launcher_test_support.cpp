/*
 * Gives each test a stub installation of pictures and sounds in a scratch folder, resets the fake
 * kit around it, and offers helpers that drive the launcher frame by frame and inspect the last
 * frame's draws. Text checks rebuild the blits the launcher font would make from its glyph table
 * and look for them as one unbroken run among the frame's font draws. Clicks queue input states so
 * that a single launcher frame sees the press held and then released.
 */
#include "tests/launcher/launcher_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "common/bitmap_font.h"
#include "common/prefs.h"
#include "tests/fake_kit/stub_install.h"

namespace {

namespace fs = std::filesystem;

// The tests' checks on sizes, such as the 640 x 480 background, the 20 x 20 ticks and the 77 x 34
// buttons, follow from these dimensions.
constexpr FakeKit::StubPicture Pictures[] = {
    {"gfx/blauncher.jpg", 640, 480}, {"gfx/bbutyes.tga", 20, 20}, {"gfx/bbut.tga", 77, 34},
    {"gfx/bbutno.tga", 20, 20},      {"gfx/page1.jpg", 640, 480}, {"gfx/font.tga", 256, 128},
    {"gfx/pointer.tga", 32, 32},     {"gfx/Pointer2.tga", 32, 32}, {"gfx/Pointer_s.tga", 32, 32},
};

constexpr const char* Sounds[] = {"snd/tik.ogg", "snd/over.ogg", "snd/Main.ogg"};

// Each test's installation is a folder of its own in here.
const fs::path& Scratch() {
  // A function-local static is created on first use and shared by every test in the run.
  static const FakeKit::ScratchFolder root("rotarix_launcher_tests_");
  return root.path();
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
    // The table ends at character 0; a character not in it adds no blit and no width, so a text
    // made only of such characters fails LastFrameShowsText.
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
  // Clears whatever an earlier run of a test with the same name left behind.
  fs::remove_all(dir);
  FakeKit::WriteStubInstall(dir, Pictures,
                            withSounds ? std::span<const char* const>(Sounds)
                                       : std::span<const char* const>());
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
  // The error_code overload keeps a failed removal from throwing in TearDown.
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
  // heldPumps copies of the pressed state, then one release: with 3 the queue is held, held, held,
  // released.
  std::vector<FakeKit::InputState> script(static_cast<size_t>(heldPumps), held);
  FakeKit::InputState released = held;
  released.mouseDown = false;
  script.push_back(released);
  // The press is current before the frame first looks, and the queue follows it pump by pump.
  FakeKit::SetInput(held);
  FakeKit::QueueInputs(script);
  return RunLauncherFrame(state);
}

bool LastFrameShowsText(const std::string& text, int x, int y) {
  const std::vector<FakeKit::DrawCall> fontDraws = LastFrameDrawsOf("gfx/font.tga");
  const std::vector<ExpectedGlyph> glyphs = BlitsOf(text, x, y).glyphs;
  if (glyphs.empty()) return false;
  // std::search matches only when the glyphs appear in order and next to each other among the font
  // draws.
  return std::search(fontDraws.begin(), fontDraws.end(), glyphs.begin(), glyphs.end(),
                     SameBlit) != fontDraws.end();
}

bool LastFrameShowsCentredText(const std::string& text, int x1, int x2, int y) {
  // For example, a 100-pixel text between 0 and 150 starts at (150 - 100) / 2 = 25; integer
  // division drops an odd half pixel.
  return LastFrameShowsText(text, x1 + (x2 - x1 - BlitsOf(text, 0, 0).width) / 2, y);
}
