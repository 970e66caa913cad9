// Shared fixture of the in-game interface tests: the fake kit over the
// game's stub installation, the two fonts, the ball sheet and the menu
// font's picture in their slots, the sound effects and the playing screen's
// buttons, with the records the interface works on. No start-up, no screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/bitmap_font.h"
#include "game/assets/image_slots.h"
#include "game/assets/sounds.h"
#include "game/board/board_model.h"
#include "game/layout/screen_layout.h"
#include "game/ui/screen_buttons.h"
#include "game/ui/tutorial.h"
#include "tests/fake_kit/drawn_text.h"
#include "tests/fake_kit/fake_kit.h"
#include "tests/fake_kit/game_stub_install.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeKit::Reset();
    FakeKit::SetInstallDir(GameStubInstallDir());
    menuFont = std::make_unique<BitmapFont>(KFiles::ExePath("gfx\\font2.jpg").c_str(), MenuFontGlyphs());
    panelFont = std::make_unique<BitmapFont>(KFiles::ExePath("gfx\\font.tga").c_str(), PanelFontGlyphs());
    ReferToMenuFontPicture(images, menuFont->Image());
    LoadSlotImage(images, Layout::Slot::BallSheet, "gfx\\play2.tga");
    LoadSounds(effects, options);
    using namespace Layout::Playing;
    for (const Layout::ButtonPlace& place : {TutorialButton, RestartButton, QuitToMenuButton,
                                             SpinCounterClockwiseButton, SpinClockwiseButton})
      SetButton(buttons, place);
    for (int row = 0; row < RowCount; ++row) {
      SetButton(buttons, LeftArrowButton(row));
      SetButton(buttons, RightArrowButton(row));
    }
    buttons.HotSpotCount = HotSpotCount;
    FakeKit::GetLog().draws.clear();
    FakeKit::GetLog().sounds.clear();
  }
  void TearDown() override {
    ForgetMenuFontPicture(images);
    ReleaseImages(images);
    ReleaseSounds(effects);
  }

  // The draws made since the last call.
  static std::vector<FakeKit::DrawCall> TakeDraws() {
    std::vector<FakeKit::DrawCall> draws = std::move(FakeKit::GetLog().draws);
    FakeKit::GetLog().draws.clear();
    return draws;
  }

  std::unique_ptr<BitmapFont> menuFont, panelFont;
  ImageSlots images;
  SoundEffects effects;
  ScreenButtons buttons;
  GameSession session;
  GameOptions options;
  BoardAnimation anim;
  TutorialState tutorial;
};
