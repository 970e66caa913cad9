/*
 * Loads and releases each screen's pictures, music streams and sound effects. EnterScreen empties
 * every image slot except MenuFontPicture, disables all hot spots and stops the music, then loads
 * the current screen's assets and hot spots. A slot keeps an owning pointer and a separate pointer
 * that drawing uses, so MenuFontPicture can show the menu font's picture without owning it. A
 * failed load leaves its slot or effect empty, and drawing from an empty slot does nothing.
 */
#include "game/app/assets.h"

#include <array>
#include <memory>

#include "game/app/screen_flow.h"
#include "game/board/game_start.h"

namespace {

// In loading order, matching Effect.
constexpr std::array<const char*, static_cast<int>(Effect::Count)> EffectFiles = {
    "snd\\click.ogg", "snd\\over.ogg", "snd\\spin.ogg",  "snd\\Clear.ogg",   "snd\\Swirl.ogg",
    "snd\\Pop.wav",   "snd\\Set.wav",  "snd\\Move.wav", "snd\\Levelup.ogg",
};

// Effects are loaded at twice the usual volume: the kit caps the heard level
// at 99, so they play at the top level down to an effects volume of 50.
constexpr int EffectVolume = 200;

namespace MusicSlot {
// Each index equals the ScreenState value of its screen; the splash screen has no music.
constexpr int MainMenu = 1;
constexpr int ModeSelect = 2;
constexpr int Playing = 3;
}  // namespace MusicSlot

void EmptySlot(ImageSlot& slot) {
  slot.owned.reset();
  slot.image = nullptr;
  slot.width = 0;
  slot.height = 0;
}

void ReleaseScreenImages() {
  for (int i = 0; i < ImageSlotCount; ++i) {
    // Skipped so the slot keeps referring to the font's picture across screen changes.
    if (i != Slot::MenuFontPicture) EmptySlot(Game().ImageSlots[i]);
  }
}

void ClearHotSpots() {
  // -1 marks an entry as empty, the same as a default HotSpot.
  for (HotSpot& spot : Game().HotSpotTable) spot.enabled = -1;
}

// Streams a screen's music from the start, looping; silent if it cannot be read.
void StartMusic(int slot, const char* file) {
  auto music = std::make_unique<KSample>();
  // The piece is stored only after a successful load, so a missing file leaves the slot empty.
  if (!music->LoadStream(KFiles::ExePath(file).c_str())) return;
  music->PlayStream(true);
  // The slot keeps the stream alive; it plays until ReleaseMusicSlots resets it.
  Game().MusicSlots[slot] = std::move(music);
}

void ApplyVolumes() {
  KSample::SetGlobalVolumes(Game().options.musicVolume, Game().options.sfxVolume);
}

void EnterMainMenu() {
  GameState& game = Game();
  if (KDisplay* display = GameDisplay()) display->SetClearColor(0, 0, 0, 1);
  StartMusic(MusicSlot::MainMenu, "snd\\Main.ogg");
  ApplyVolumes();
  const uint32_t now = KClock::Milliseconds();
  game.menu.BannerTimer = now;
  game.ScreenTimer = now;
  LoadSlotImage(Slot::Background, "gfx\\back.jpg");
  LoadSlotImage(Slot::KitLogo, "gfx\\PTK.tga");
  LoadSlotImage(Slot::Menu, "gfx\\menu.jpg");
  SetMainMenuHotSpots();
  game.HotSpotCount = Layout::MainMenu::HotSpotCount;
}

void EnterModeSelect() {
  StartMusic(MusicSlot::ModeSelect, "snd\\Select.ogg");
  ApplyVolumes();
  LoadSlotImage(Slot::Select, "gfx\\select.jpg");
  SetModeSelectHotSpots();
  Game().HotSpotCount = Layout::ModeSelect::HotSpotCount;
}

void EnterPlaying() {
  RequestRestart();
  StartMusic(MusicSlot::Playing, "snd\\theme.ogg");
  ApplyVolumes();
  SetMenuFontSlot();
  LoadSlotImage(Slot::BallSheet, "gfx\\play2.tga");
  SetPlayingHotSpots();
  Game().HotSpotCount = Layout::Playing::HotSpotCount;
}

}  // namespace

bool EnterScreen() {
  ReleaseScreenImages();
  ClearHotSpots();
  // Everything is released before the switch, so only the new screen's assets stay loaded.
  ReleaseMusicSlots();
  switch (Game().screen) {
    case ScreenState::MainMenu:
      EnterMainMenu();
      break;
    case ScreenState::ModeSelect:
      EnterModeSelect();
      break;
    case ScreenState::Playing:
      EnterPlaying();
      break;
    case ScreenState::Splash:
      LoadSlotImage(Slot::Logo, "gfx\\logo.jpg");
      break;
  }
  return true;
}

void SetMenuFontSlot() {
  ImageSlot& slot = Game().ImageSlots[Slot::MenuFontPicture];
  // Any owned picture is dropped first, so the slot never owns one picture while drawing another.
  slot.owned.reset();
  slot.image = Game().MenuFont.Image();
  // 0 by 0 when the font has no picture.
  slot.width = static_cast<int16_t>(slot.image ? slot.image->Width() : 0);
  slot.height = static_cast<int16_t>(slot.image ? slot.image->Height() : 0);
}

void ClearMenuFontSlot() { EmptySlot(Game().ImageSlots[Slot::MenuFontPicture]); }

bool LoadSlotImage(int slot, const char* path) {
  if (slot < 0 || slot >= ImageSlotCount) return false;
  ImageSlot& target = Game().ImageSlots[slot];
  // Emptied before loading, so a failed load leaves no stale picture behind.
  EmptySlot(target);
  auto image = std::make_unique<KGraphic>();
  // A failed load has shown the kit's message box; the slot stays empty and
  // everything drawn from it draws nothing.
  if (!image->Load(KFiles::ExePath(path).c_str(), true, false, true)) return false;
  target.width = static_cast<int16_t>(image->Width());
  target.height = static_cast<int16_t>(image->Height());
  // The pointer is taken before the move; moving a unique_ptr does not move the picture, so the
  // pointer stays valid.
  target.image = image.get();
  target.owned = std::move(image);
  return true;
}

void DrawSlotImage(int slot, int x, int y, int mode) {
  if (slot < 0 || slot >= ImageSlotCount) return;
  const ImageSlot& source = Game().ImageSlots[slot];
  if (!source.image) return;
  // Always the whole picture from (0, 0); any mode other than 1 or 2 draws nothing.
  const float w = source.width, h = source.height;
  if (mode == 1) source.image->DrawRegion(0, 0, w, h, x, y);
  if (mode == 2) source.image->DrawRegionBlended(0, 0, w, h, x, y);
}

void ReleaseImages() {
  for (ImageSlot& slot : Game().ImageSlots) EmptySlot(slot);
}

void LoadSounds() {
  GameState& game = Game();
  for (int i = 0; i < static_cast<int>(Effect::Count); ++i) {
    auto effect = std::make_unique<KSample>();
    // A sound that cannot be read stays silent; the game goes on.
    if (effect->Load(KFiles::ExePath(EffectFiles[i]).c_str(), EffectVolume, false)) {
      game.effects[i] = std::move(effect);
    } else {
      // Cleared on failure, so a reload never keeps an earlier sample under this effect.
      game.effects[i].reset();
    }
  }
  ApplyVolumes();
}

void ReleaseSounds() {
  for (auto& effect : Game().effects) effect.reset();
}

void ReleaseMusicSlots() {
  // Releasing a piece stops its stream.
  for (auto& music : Game().MusicSlots) music.reset();
}

const char* EffectFile(Effect effect) {
  const int index = static_cast<int>(effect);
  // An out-of-range effect gives an empty string instead of reading past the table.
  if (index < 0 || index >= static_cast<int>(Effect::Count)) return "";
  return EffectFiles[index];
}
