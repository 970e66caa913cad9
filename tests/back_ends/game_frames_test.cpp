// The game's own frames on both of the kit's ways of making them: a session
// of the real game is recorded once (the main menu with a button hovered,
// the zoom-out, the playing screen, the board turned mid-spin), then each
// of those frames is replayed through the kit with OpenGL and with pixman,
// windowed and letterboxed full screen, and the windows are compared as
// the X server shows them: every channel within 2/255, apart from the
// pixels where a turned or scaled draw samples a texel's very edge.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/prefs.h"
#include "game/app/game.h"
#include "game/app/main_loop.h"
#include "game/app/screen_flow.h"
#include "game/board/moves.h"
#include "game/layout/screen_layout.h"
#include "game/screens/zoom_out_transition.h"
#include "platform/kit_internal.h"
#include "platform/letterbox.h"
#include "tests/board/board_test_support.h"
#include "tests/platform/back_end_comparison_support.h"
#include "tests/platform/window_pixels.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = Layout::ScreenWidth;
constexpr int kHeight = Layout::ScreenHeight;
// Enough frames for the X server to move the pointer on a busy machine.
constexpr int PointerFrameLimit = 1000;
// Seven colours in diagonals: nothing clears or falls while the board turns.
const BoardRows CalmRows = {"123456712", "456712345", "712345671", "345671234", "671234567",
                            "234567123", "567123456", "123456712", "456712345"};

// The frames of the recorded session that the tests compare.
struct Moments {
  std::size_t menuHover = 0;      // the main menu, START hovered
  std::size_t zoomOutStart = 0;   // the last frame before the zoom-out
  std::size_t zoomOutMiddle = 0;  // half shrunk and half faded
  std::size_t playing = 0;        // the playing screen at rest
  std::size_t midSpin = 0;        // the board turned about 40 degrees
};

class GameFrames : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) return;
    std::string folder = (fs::temp_directory_path() / "rotarix-back-ends-XXXXXX").string();
    if (!mkdtemp(folder.data())) return;
    installation = folder;
    for (const char* data : {"gfx", "snd"})
      fs::create_directory_symlink(fs::path(ROTARIX_INSTALL_TREE) / data, fs::path(folder) / data);
    recordingFailed = "no prefs";
    if (!WritePrefsFile(folder + "/prefs", Prefs{1, 0})) return;
    recordingFailed = RecordSession(folder + "/frames.rec");
  }
  static void TearDownTestSuite() {
    if (!installation.empty()) fs::remove_all(installation);
  }

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open a window on";
    ASSERT_EQ(recordingFailed, "") << "the game's session could not be recorded";
    std::string error;
    ASSERT_TRUE(kit::ReadRecording(installation + "/frames.rec", recording, error)) << error;
  }

  // Runs the game's frames until done() holds.
  template <typename Done>
  static bool FramesUntil(Done done, int limit = 500) {
    for (int frame = 0; frame < limit && !done(); ++frame)
      if (!RunOneFrame()) break;
    return done();
  }
  static std::size_t FrameNow() { return kit::State().frameBackEnds.recorder.Flips(); }

  // Plays the session with the recorder on; empty, or the step that failed.
  static std::string RecordSession(const std::string& path) {
    setenv("ROTARIX_RECORD_FRAMES", path.c_str(), 1);
    // No window manager under Xvfb gives the window the keyboard.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    KitStartUp();
    kit::State().executableDirectory = installation;
    ResetGameState();
    Game().screen = ScreenState::MainMenu;  // the opening logo plays no part here
    const std::string failed = PlaySession();
    ShutDownGame();
    ResetGameState();
    kit::State().frameBackEnds.recorder.Close();
    unsetenv("ROTARIX_RECORD_FRAMES");
    return failed;
  }

  static std::string PlaySession() {
    if (!StartUpGame()) return "the game did not start";
    if (!kit::Recorder()) return "nothing is recorded";
    GameState& game = Game();
    // The pointer onto START: its highlight and the pointer over a button.
    using Layout::MainMenu::StartGameButton;
    int windowX = 0, windowY = 0;
    SDL_GetWindowPosition(kit::CurrentDisplayImpl()->window, &windowX, &windowY);
    SDL_WarpMouseGlobal(windowX + StartGameButton.x + 40, windowY + StartGameButton.y + 10);
    if (!FramesUntil([&] { return game.buttons.HoverIndex == Layout::MainMenu::StartGame; },
                     PointerFrameLimit))
      return "START was never hovered";
    if (!RunOneFrame()) return "the menu ended";
    moments.menuHover = FrameNow();
    if (!RunOneFrame()) return "the menu ended";
    moments.zoomOutStart = FrameNow() - 1;
    ZoomOutTransition(game.display.get(), game.effects);
    moments.zoomOutMiddle = moments.zoomOutStart + 20;
    // A game at rest, then a spin.
    game.session.mode = GameMode::TopScore;
    game.screen = ScreenState::Playing;
    EnterScreen(game, KClock::Milliseconds());
    if (!RunOneFrame()) return "the game did not start";
    game.board = BoardFromRows(CalmRows);
    game.anim = BoardAnimation{};
    game.session.gameOver = false;
    game.session.score = 50;
    if (!RunOneFrame() || !RunOneFrame()) return "the playing screen ended";
    moments.playing = FrameNow();
    if (!RunOneFrame()) return "the playing screen ended";
    if (StartSpin(game.session, game.anim, SpinKind::Clockwise) != SpinStart::Started) return "no spin";
    if (!FramesUntil([&] { return game.anim.spinAngle <= -40; })) return "the spin never reached 40 degrees";
    moments.midSpin = FrameNow();
    if (!RunOneFrame()) return "the playing screen ended";
    return "";
  }

  // What the window shows after replaying frames [first, last] with the way
  // asked for, and (pixman's) the list of the last one.
  struct Replayed {
    std::vector<Rgba> pixels;
    kit::DrawList frame;
    int windowWidth = 0, windowHeight = 0;
  };
  Replayed Replay(const char* way, bool windowed, std::size_t first, std::size_t last) {
    setenv("ROTARIX_FRAMES", way, 1);
    Replayed replayed;
    KDisplay display;
    if (!display.Create(kWidth, kHeight, 32, windowed, "Rotarix back ends")) {
      ADD_FAILURE() << way << ": no window";
      return replayed;
    }
    {
      kit::FrameReplay replay(display);
      replay.PrepareFor(recording, first);
      replay.PlayFrames(recording, first, last + 1);
      SDL_GetWindowSize(kit::CurrentDisplayImpl()->window, &replayed.windowWidth, &replayed.windowHeight);
      replayed.pixels = WindowPixels(0, 0, replayed.windowWidth, replayed.windowHeight);
      replayed.frame = kit::CurrentDisplayImpl()->frames.Shown();
    }
    unsetenv("ROTARIX_FRAMES");
    return replayed;
  }

  static inline std::string installation;
  static inline std::string recordingFailed = "no installation";
  static inline Moments moments;
  kit::Recording recording;
};

struct Case {
  const char* what;
  std::size_t Moments::*moment;
  std::size_t from;  // replayed from this many frames before it
  bool windowed;
  bool turnedOrScaled;  // may differ at texel edges
};

TEST_F(GameFrames, BothWaysShowTheSamePictures) {
  const Case cases[] = {
      {"main menu with START hovered", &Moments::menuHover, 2, true, false},
      {"the zoom-out, half way", &Moments::zoomOutMiddle, 20, true, true},
      {"the playing screen", &Moments::playing, 2, true, false},
      {"the board turned mid-spin", &Moments::midSpin, 2, true, true},
      {"the playing screen, full screen with bars", &Moments::playing, 2, false, false},
      {"the board turned mid-spin, full screen", &Moments::midSpin, 2, false, true},
      {"main menu with START hovered, full screen", &Moments::menuHover, 2, false, false},
  };
  for (const Case& c : cases) {
    const std::size_t at = moments.*c.moment;
    ASSERT_LT(at, recording.frames.size()) << c.what;
    const Replayed openGl = Replay("opengl", c.windowed, at - c.from, at);
    const Replayed pixman = Replay("pixman", c.windowed, at - c.from, at);
    ASSERT_EQ(openGl.windowWidth, pixman.windowWidth) << c.what;
    ASSERT_EQ(openGl.windowHeight, pixman.windowHeight) << c.what;
    // Scaled: the same frame at the logical size too, for the filter's share.
    Replayed openGlLogical, pixmanLogical;
    if (!c.windowed) {
      openGlLogical = Replay("opengl", true, at - c.from, at);
      pixmanLogical = Replay("pixman", true, at - c.from, at);
    }
    const ScreenRect picture = FitPicture(kWidth, kHeight, pixman.windowWidth, pixman.windowHeight);
    const BackEndComparison comparison =
        CompareBackEnds(pixman.pixels, openGl.pixels, pixman.windowWidth, pixman.windowHeight, picture,
                        pixman.frame, kWidth, kHeight, &pixmanLogical.pixels, &openGlLogical.pixels);
    EXPECT_EQ(comparison.pixels, pixman.windowWidth * pixman.windowHeight) << c.what;
    EXPECT_EQ(comparison.unexplainedCount, 0)
        << c.what << ": " << testing::PrintToString(comparison.unexplained);
    if (!c.turnedOrScaled) {
      EXPECT_EQ(comparison.atTexelEdges, 0) << c.what;
    }
    if (c.windowed) {
      EXPECT_EQ(comparison.byTheFilter, 0) << c.what;
    }
    // Both are rare: a few pixels in a thousand.
    EXPECT_LT(comparison.atTexelEdges + comparison.byTheFilter, comparison.pixels / 200) << c.what;
    std::printf(
        "%s: of %d pixels, %d differ by more than %d/255 where a turned or scaled draw samples a texel's "
        "edge, %d by the filter's rounding\n",
        c.what, comparison.pixels, comparison.atTexelEdges, kChannelTolerance, comparison.byTheFilter);
  }
}

}  // namespace
