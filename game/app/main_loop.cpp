#include "game/app/main_loop.h"

#include <memory>

#include "common/local_score_server.h"
#include "common/score_protocol.h"
#include "common/service_hosts.h"
#include "common/pointer.h"
#include "game/app/game.h"
#include "game/app/screen_flow.h"
#include "game/layout/screen_layout.h"

namespace {

constexpr int ScreenDepth = 16;

// Makes a font in place: fonts own their picture and cannot be copied.
void MakeFont(BitmapFont& font, const char* file, GlyphTable table) {
  std::destroy_at(&font);
  std::construct_at(&font, KFiles::ExePath(file).c_str(), table);
}

}  // namespace

std::string ScoresPageAddress() { return ScoreServiceUrl(ScoreServiceHostInUse()); }

bool StartUpGame() {
  GameState& game = Game();
  KitStartUp();
  KControls::HidePointer();
  game.ScreenTimer = KClock::Milliseconds();
  game.display = std::make_unique<KDisplay>();
  game.prefs = ReadPrefs();
  if (!game.display->Create(Layout::ScreenWidth, Layout::ScreenHeight, ScreenDepth, game.prefs.windowed != 0,
                            WindowTitle)) {
    game.display.reset();
    return false;
  }
  EnterScreen(game, KClock::Milliseconds());
  KGraphic::SetFilter(false);
  MakeFont(game.MenuFont, "gfx\\font2.jpg", MenuFontGlyphs());
  MakeFont(game.PanelFont, "gfx\\font.tga", PanelFontGlyphs());
  ReferToMenuFontPicture(game.images, game.MenuFont.Image());
  LoadSounds(game.effects, game.options);
  game.random.Seed(KClock::Milliseconds());
  game.display->SetClearColor(1, 1, 1, 1);
  return LoadPointerPictures(game.pointer);
}

bool RunOneFrame() {
  GameState& game = Game();
  if (KControls::KeyDown(KeyId::Escape) || game.QuitRequested || KitStopRequested()) return false;
  game.display->SetView(0, 0, 0, 1.0f, true);
  DrawScreen(game, ReadPointerAndClock());
  HandleInput(game);
  // After HandleInput, so that the shape matches this frame's hover.
  DrawPointer(game.pointer, game.buttons);
  game.display->Flip(true);
  return !game.display->IsClosed();
}

void ShutDownGame() {
  GameState& game = Game();
  ForgetMenuFontPicture(game.images);
  game.MenuFont.Release();
  game.PanelFont.Release();
  ReleaseImages(game.images);
  ReleaseSounds(game.effects);
  ReleaseMusic(game.music);
  ReleasePointerPictures(game.pointer);
  if (game.display) {
    game.display->Quit();
    game.display.reset();
  }
  // A game asked to end by the system (a signal) opens no browser.
  if (game.OpenScoresPageOnExit && !KitStopRequested()) {
    // The page is read after the game has ended: a server started here
    // outlives the game.
    EnsureLocalScoreServer(ScoreServiceHostInUse());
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
