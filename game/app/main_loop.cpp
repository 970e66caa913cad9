#include "game/app/main_loop.h"

#include <memory>

#include "common/build_settings.h"
#include "common/local_score_server.h"
#include "game/app/assets.h"
#include "game/app/game_state.h"
#include "game/app/screen_flow.h"

namespace {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int ScreenDepth = 16;
constexpr float PointerSize = 32;
constexpr int ShadowOffset = 2;
constexpr float ShadowAlpha = 0.5f;

// Makes a font in place: fonts own their picture and cannot be copied.
void MakeFont(BitmapFont& font, const char* file, GlyphTable table) {
  std::destroy_at(&font);
  std::construct_at(&font, KFiles::ExePath(file).c_str(), table);
}

// A pointer picture, or null when it could not be loaded (the kit has shown
// its message box).
std::unique_ptr<KGraphic> LoadPointer(const char* file) {
  auto picture = std::make_unique<KGraphic>();
  if (!picture->Load(KFiles::ExePath(file).c_str(), true, false, true)) return nullptr;
  return picture;
}

bool LoadPointers() {
  GameState& game = Game();
  game.normalPointer = LoadPointer("gfx\\pointer.tga");
  if (!game.normalPointer) return false;
  game.buttonPointer = LoadPointer("gfx\\Pointer2.tga");
  if (!game.buttonPointer) return false;
  game.pointerShadow = LoadPointer("gfx\\Pointer_s.tga");
  return game.pointerShadow != nullptr;
}

void DrawPointer() {
  const GameState& game = Game();
  const float x = static_cast<float>(KControls::MouseX());
  const float y = static_cast<float>(KControls::MouseY());
  if (game.pointerShadow) {
    game.pointerShadow->DrawRegionFx(0, 0, PointerSize, PointerSize, x + ShadowOffset,
                                     y + ShadowOffset, 0, 1.0f, ShadowAlpha);
  }
  // After HandleInput, so the shape matches this frame's hover.
  KGraphic* pointer = game.HoverIndex > 0 ? game.buttonPointer.get() : game.normalPointer.get();
  if (pointer) pointer->DrawRegionBlended(0, 0, PointerSize, PointerSize, x, y);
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
  return LoadPointers();
}

bool RunOneFrame() {
  GameState& game = Game();
  if (KControls::KeyDown(KeyId::Escape) || game.QuitRequested || KitStopRequested()) return false;
  game.display->SetView(0, 0, 0, 1.0f, true);
  DrawScreen();
  HandleInput();
  DrawPointer();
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
  game.normalPointer.reset();
  game.buttonPointer.reset();
  game.pointerShadow.reset();
  if (game.display) {
    game.display->Quit();
    game.display.reset();
  }
  // A game asked to end by the system (a signal) opens no browser.
  if (game.OpenScoresPageOnExit && !KitStopRequested()) {
    // The page is read after the game has ended: a server started here
    // outlives the game.
    EnsureLocalScoreServer(ScoreServiceHost);
    KFiles::Open(ScoresPageAddress().c_str(), true);
  }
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
