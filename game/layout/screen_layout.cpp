/*
 * Builds the list of every rectangle drawn from a picture, with its file and a name, reading each
 * place straight from the layout constants so the list follows any change to them. Entries are
 * grouped by file: plain pieces give their source rectangle, buttons give their highlight
 * rectangle, and a few entries are bare rects.
 */
#include "game/layout/screen_layout.h"

namespace Layout {

std::vector<NamedRect> DrawnRegions() {
  std::vector<NamedRect> regions;
  auto add = [&](const char* file, std::string name, Rect rect) {
    regions.push_back({file, std::move(name), rect});
  };
  // Buttons are named from their hot-spot index, so "hot spot 10" is the left arrow of row 2.
  auto addButton = [&](const char* file, const ButtonPlace& button) {
    add(file, "hot spot " + std::to_string(button.index), button.Highlight());
  };

  add("gfx/logo.jpg", "logo", Splash::Logo.source);

  add("gfx/menu.jpg", "buttons", MainMenu::Buttons.source);
  addButton("gfx/menu.jpg", MainMenu::StartGameButton);
  // The three difficulty buttons all have index ChangeDifficulty, so they are added by hand with
  // names of their own rather than through addButton; the average and hard ones read from the menu
  // font's picture.
  add("gfx/menu.jpg", "difficulty easy hover", MainMenu::EasyButton.Highlight());
  addButton("gfx/menu.jpg", MainMenu::QuitAndViewScoresButton);
  addButton("gfx/menu.jpg", MainMenu::QuitButton);

  add("gfx/font2.jpg", "difficulty average", MainMenu::AverageLabel.source);
  add("gfx/font2.jpg", "difficulty hard", MainMenu::HardLabel.source);
  add("gfx/font2.jpg", "difficulty average highlight", MainMenu::AverageButton.Highlight());
  add("gfx/font2.jpg", "difficulty hard highlight", MainMenu::HardButton.Highlight());
  add("gfx/font2.jpg", "mode block time attack", Playing::TimeAttackBlock);
  add("gfx/font2.jpg", "mode block top score", Playing::TopScoreBlock);
  add("gfx/font2.jpg", "mode block puzzle", Playing::PuzzleBlock);
  add("gfx/font2.jpg", "options column", Playing::OptionsColumn.source);
  add("gfx/font2.jpg", "counter strip middle", Playing::CounterStrip[0].source);
  // CounterStrip[1] repeats the source of [0], so it is not listed twice.
  add("gfx/font2.jpg", "counter strip left end", Playing::CounterStrip[2].source);
  add("gfx/font2.jpg", "counter strip right end", Playing::CounterStrip[3].source);
  add("gfx/font2.jpg", "board backdrop", Playing::BoardBackdrop.source);
  for (int speed = 1; speed <= 5; ++speed)
    add("gfx/font2.jpg", "speed bar " + std::to_string(speed), Playing::SpeedBar(speed));

  static constexpr const char* ModeNames[3] = {"time attack", "top score", "puzzle"};
  for (int mode = 0; mode < 3; ++mode) {
    add("gfx/select.jpg", std::string(ModeNames[mode]) + " picture", ModeSelect::ModePictures[mode].source);
    add("gfx/select.jpg", std::string(ModeNames[mode]) + " title", ModeSelect::ModeTitles[mode].source);
    addButton("gfx/select.jpg", ModeSelect::ModeButtons[mode]);
  }
  add("gfx/select.jpg", "banner A", ModeSelect::BannerA.source);
  add("gfx/select.jpg", "banner B", ModeSelect::BannerB.source);
  add("gfx/select.jpg", "back strip", ModeSelect::BackStrip.source);
  addButton("gfx/select.jpg", ModeSelect::BackButton);

  const char* sheet = "gfx/play2.tga";
  // Ball picks a column by colour: colours 1 to 5 sit at x 385 and 6 to 8 at x 425, so colour 7
  // gives {425, 40, 465, 80}.
  for (int colour = 1; colour <= 8; ++colour) add(sheet, "ball " + std::to_string(colour), Playing::Ball(colour));
  for (int frame = 0; frame < Playing::BurstFrames; ++frame)
    add(sheet, "burst " + std::to_string(frame), Playing::Burst(frame));
  add(sheet, "board frame", Playing::BoardFrame.source);
  add(sheet, "background column", Playing::BackgroundColumn.source);
  add(sheet, "lower-left panel", Playing::LowerLeftPanel.source);
  add(sheet, "strip left end", Playing::StripLeftEnd.source);
  add(sheet, "strip middle", Playing::StripMiddle.source);
  add(sheet, "strip right end", Playing::StripRightEnd.source);
  add(sheet, "tutorial arrow", Playing::TutorialArrow);
  add(sheet, "box left end", MessageBox::LeftEnd.source);
  add(sheet, "box middle", MessageBox::Middle.source);
  add(sheet, "box right end", MessageBox::RightEnd.source);
  add(sheet, "field left end", MessageBox::FieldLeftEnd.source);
  add(sheet, "field middle", MessageBox::FieldMiddle.source);
  add(sheet, "field right end", MessageBox::FieldRightEnd.source);
  for (const ButtonPlace& button : {Playing::TutorialButton, Playing::RestartButton, Playing::QuitToMenuButton,
                                    Playing::SpinCounterClockwiseButton, Playing::SpinClockwiseButton})
    addButton(sheet, button);
  // Each row adds its left and right arrow, 34 pixels lower per row in the sheet: row 0's left
  // arrow is {320, 8, 352, 41}.
  for (int row = 0; row < Playing::RowCount; ++row) {
    addButton(sheet, Playing::LeftArrowButton(row));
    addButton(sheet, Playing::RightArrowButton(row));
  }
  return regions;
}

}  // namespace Layout
