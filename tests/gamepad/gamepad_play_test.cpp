// The whole game played with a gamepad: the game's own start-up and frames
// in the real kit's window, and SDL's virtual pad plugged in once the game
// runs. The D-pad and the left stick move the focus and the row, A presses,
// B goes back, the shoulders spin and Start opens the tutorial.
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
#include "game/board/board_timing.h"
#include "game/layout/screen_layout.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "tests/board/board_test_support.h"
#include "tests/platform/virtual_pad_support.h"

namespace {

namespace fs = std::filesystem;
namespace Playing = Layout::Playing;

// Enough frames for anything the pad asks for (a slide runs 34 of them at
// the most) on a busy machine; what never comes fails after them.
constexpr int FrameLimit = 500;
// The X server moves the pointer in its own time: up to ten seconds on a
// busy machine.
constexpr int PointerFrameLimit = 1000;
// Where the pointer rests: on no button of any screen.
constexpr int RestX = 5, RestY = 5;

// Seven colours in diagonals: no two equal neighbours, nor after a row slides
// one cell, so nothing clears or falls while the pad plays.
const BoardRows CalmRows = {"123456712", "456712345", "712345671", "345671234", "671234567",
                            "234567123", "567123456", "123456712", "456712345"};

BoardRows RowsOf(const Board& board) {
  BoardRows rows;
  for (int y = 0; y < BoardSize; ++y)
    for (int x = 0; x < BoardSize; ++x) {
      const Cell cell = board.at(x, y);
      rows[y] += cell >= CellCode::FirstColour && cell <= CellCode::LastColour ? static_cast<char>('0' + cell) : '?';
    }
  return rows;
}

class GamepadPlay : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open a window on";
    MakeInstallation();
    if (HasFatalFailure()) return;
    // No window manager under Xvfb gives the window the keyboard, and SDL
    // drops gamepad events of a program without it unless told.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    KitStartUp();
    // The game finds its files beside its program: here, in that installation.
    kit::State().executableDirectory = installation;
    ResetGameState();
    Game().screen = ScreenState::MainMenu;  // the opening logo plays no part here
    ASSERT_TRUE(StartUpGame());
    RestPointer();
    PlugInPad();
  }

  void TearDown() override {
    if (IsSkipped()) return;
    pad.reset();
    ShutDownGame();
    ResetGameState();
    kit::ResetStateForTests();
    if (!installation.empty()) fs::remove_all(installation);
  }

  // The built pictures and sounds, and prefs that ask for a window.
  void MakeInstallation() {
    std::string folder = (fs::temp_directory_path() / "rotarix-gamepad-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    installation = folder;
    for (const char* data : {"gfx", "snd"})
      fs::create_directory_symlink(fs::path(ROTARIX_INSTALL_TREE) / data, fs::path(folder) / data);
    ASSERT_TRUE(WritePrefsFile(folder + "/prefs", Prefs{1, 0}));
  }

  // The pointer away from every button, so that only the pad moves the focus.
  void RestPointer() {
    int windowX = 0, windowY = 0;
    SDL_GetWindowPosition(kit::CurrentDisplayImpl()->window, &windowX, &windowY);
    SDL_WarpMouseGlobal(windowX + RestX, windowY + RestY);
    ASSERT_TRUE(FramesUntil([] { return KControls::MouseX() == RestX && KControls::MouseY() == RestY; },
                            PointerFrameLimit));
  }

  // A new pad, plugged into the running game: the kit opens it.
  void PlugInPad() {
    pad = std::make_unique<VirtualPad>();
    ASSERT_EQ(pad->PlugIn(), "");
    ASSERT_TRUE(FramesUntil([&] { return pad->OpenAsController(); })) << "the kit did not open the pad";
  }

  // Runs the game's frames until done() holds, at most limit of them.
  template <typename Done>
  static bool FramesUntil(Done done, int limit = FrameLimit) {
    for (int frame = 0; frame < limit && !done(); ++frame)
      if (!RunOneFrame()) break;
    return done();
  }

  SDL_GameController* Controller() const { return SDL_GameControllerFromInstanceID(pad->Id()); }

  // Pushes a button and holds it until the game did what it should (false
  // if it never did), then lets it go.
  template <typename Done>
  bool Push(SDL_GameControllerButton button, Done done) {
    pad->SetButton(button, true);
    const bool acted = FramesUntil(done);
    pad->SetButton(button, false);
    const bool released = FramesUntil([&] { return SDL_GameControllerGetButton(Controller(), button) == 0; });
    return acted && released;
  }
  // The same with the left stick pushed all the way along an axis.
  template <typename Done>
  bool PushStick(SDL_GameControllerAxis axis, int value, Done done) {
    pad->SetAxis(axis, value);
    const bool acted = FramesUntil(done);
    pad->SetAxis(axis, 0);
    const bool centred = FramesUntil([&] { return SDL_GameControllerGetAxis(Controller(), axis) == 0; });
    return acted && centred;
  }

  static bool Focused(int button) { return Game().buttons.HoverIndex == button; }
  static bool On(ScreenState screen) { return Game().screen == screen; }

  std::string installation;
  std::unique_ptr<VirtualPad> pad;
};

TEST_F(GamepadPlay, FromTheMainMenuToAGameWithBackOnTheModeSelectAndAPadPluggedInAgain) {
  using namespace Layout::MainMenu;
  ASSERT_TRUE(Focused(0));
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return Focused(StartGame); }));
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_A, [] { return On(ScreenState::ModeSelect); }));
  EXPECT_TRUE(Focused(0)) << "a new screen starts without a focus";

  // The stick down: the first mode; B: back, whatever is focused.
  ASSERT_TRUE(PushStick(SDL_CONTROLLER_AXIS_LEFTY, 32767, [] { return Focused(Layout::ModeSelect::TimeAttack); }));
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_B, [] { return On(ScreenState::MainMenu); }));
  EXPECT_EQ(Game().session.mode, GameMode::None);

  // Pulled out and another one plugged in: the game closes the first and
  // takes the second.
  const SDL_JoystickID first = pad->Id();
  ASSERT_TRUE(pad->PullOut());
  ASSERT_TRUE(FramesUntil([&] { return SDL_GameControllerFromInstanceID(first) == nullptr; }));
  PlugInPad();
  ASSERT_NE(pad->Id(), first);

  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return Focused(StartGame); }));
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_A, [] { return On(ScreenState::ModeSelect); }));
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return Focused(Layout::ModeSelect::TimeAttack); }));
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return Focused(Layout::ModeSelect::TopScore); }));
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_A, [] { return On(ScreenState::Playing); }));
  EXPECT_EQ(Game().session.mode, GameMode::TopScore);
  EXPECT_EQ(Game().session.difficulty, Difficulty::Easy);
}

TEST_F(GamepadPlay, InPlayTheDPadAndStickSlideRowsTheShouldersSpinAndStartOpensTheTutorial) {
  // A top-score game with a calm board and 50 points to spend.
  Game().session.mode = GameMode::TopScore;
  Game().screen = ScreenState::Playing;
  EnterScreen(Game(), KClock::Milliseconds());
  ASSERT_TRUE(RunOneFrame());  // the game starts
  Game().board = BoardFromRows(CalmRows);
  Game().anim = BoardAnimation{};
  Game().session.gameOver = false;
  Game().session.score = 50;
  BoardAnimation& anim = Game().anim;

  // Down shows the middle row first, then goes a row lower; Right slides it.
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return Focused(Playing::FirstLeftArrow + 4); }));
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return Focused(Playing::FirstLeftArrow + 5); }));
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, [&] { return anim.slideRightRow == 5; }));
  EXPECT_EQ(RowsOf(Game().board), (BoardRows{"123456712", "456712345", "712345671", "345671234", "671234567",
                                             "323456712", "567123456", "123456712", "456712345"}));
  ASSERT_TRUE(FramesUntil([&] { return BoardIdle(anim); }));

  // The stick up: the row above; Left slides it the other way.
  ASSERT_TRUE(PushStick(SDL_CONTROLLER_AXIS_LEFTY, -32768, [] { return Focused(Playing::FirstLeftArrow + 4); }));
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_DPAD_LEFT, [&] { return anim.slideLeftRow == 4; }));
  EXPECT_EQ(RowsOf(Game().board), (BoardRows{"123456712", "456712345", "712345671", "345671234", "712345676",
                                             "323456712", "567123456", "123456712", "456712345"}));
  EXPECT_EQ(Game().session.score, 48) << "a point a slide, as for a click";
  ASSERT_TRUE(FramesUntil([&] { return BoardIdle(anim); }));

  // The left shoulder spins counter-clockwise, the right one clockwise.
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, [&] { return anim.spin != SpinKind::None; }));
  EXPECT_EQ(anim.spin, SpinKind::CounterClockwise);
  anim = BoardAnimation{};  // the spin cut short: no need to wait for its quarter turn
  Game().session.score = 50;
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, [&] { return anim.spin != SpinKind::None; }));
  EXPECT_EQ(anim.spin, SpinKind::Clockwise);

  // The panel's buttons wait while the board spins, for the pad as for a click.
  anim = BoardAnimation{};
  EXPECT_FALSE(Game().tutorial.running);
  ASSERT_TRUE(Push(SDL_CONTROLLER_BUTTON_START, [] { return Game().tutorial.running; }));
  EXPECT_EQ(Game().screen, ScreenState::Playing);
}

}  // namespace
