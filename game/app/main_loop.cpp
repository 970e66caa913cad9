#include "game/app/main_loop.h"

#include <memory>

#include "common/build_settings.h"
#include "common/pointer.h"
#include "game/app/assets.h"
#include "game/app/game_state.h"
#include "game/app/screen_flow.h"

namespace {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int ScreenDepth = 16;

// Makes a font in place: fonts own their picture and cannot be copied.
void MakeFont(BitmapFont& font, const char* file, GlyphTable table) {
  std::destroy_at(&font);
  std::construct_at(&font, KFiles::ExePath(file).c_str(), table);
}

void DrawPointerOfThisFrame() {
  const GameState& game = Game();
  // After HandleInput, so the shape matches this frame's hover.
  DrawPointer(game.pointer, static_cast<float>(KControls::MouseX()), static_cast<float>(KControls::MouseY()),
              game.HoverIndex > 0);
}

}  // namespace

std::string ScoresPageAddress() {
  return std::string("http://") + ScoreServiceHost + "/highscores/rotarix/";
}

bool StartUpGame() {
  GameState& game = Game();
  KitStartUp();
  KControls::HidePointer();
  game.ScreenTimer = KClock::Milliseconds();
  game.display = std::make_unique<KDisplay>();
  game.prefs = ReadPrefs();
  if (!game.display->Create(ScreenWidth, ScreenHeight, ScreenDepth, game.prefs.windowed != 0,
                            WindowTitle)) {
    game.display.reset();
    return false;
  }
  EnterScreen();
  KGraphic::SetFilter(false);
  MakeFont(game.MenuFont, "gfx\\font2.jpg", MenuFontGlyphs());
  MakeFont(game.PanelFont, "gfx\\font.tga", PanelFontGlyphs());
  SetMenuFontSlot();
  LoadSounds();
  game.random.Seed(KClock::Milliseconds());
  game.display->SetClearColor(1, 1, 1, 1);
  return LoadPointerPictures(game.pointer);
}

bool RunOneFrame() {
  GameState& game = Game();
  if (KControls::KeyDown(KeyId::Escape) || game.QuitRequested) return false;
  game.display->SetView(0, 0, 0, 1.0f, true);
  DrawScreen();
  HandleInput();
  DrawPointerOfThisFrame();
  game.display->Flip(true);
  return !game.display->IsClosed();
}

void ShutDownGame() {
  GameState& game = Game();
  ClearMenuFontSlot();
  game.MenuFont.Release();
  game.PanelFont.Release();
  ReleaseImages();
  ReleaseSounds();
  ReleaseMusicSlots();
  ReleasePointerPictures(game.pointer);
  if (game.display) {
    game.display->Quit();
    game.display.reset();
  }
  if (game.OpenScoresPageOnExit) KFiles::Open(ScoresPageAddress().c_str(), true);
  KitShutDown();
}

int RunGame() {
  if (StartUpGame()) {
    while (RunOneFrame()) {
    }
  }
  ShutDownGame();
  return 0;
}
