// Where everything on the game's screens is: the buttons (hot spots) of each
// screen, and every rectangle the game draws from a picture together with the
// place it goes. One layout serves the game's drawing and hit tests, the
// picture generator (which paints each piece inside its rectangle) and the
// tests, the way common/glyph_layout.h serves the fonts, so none of them can
// drift from the others.
#pragma once

#include <string>
#include <vector>

#include "common/glyph_layout.h"

namespace Layout {

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

// A rectangle of a picture in its own pixels, right and bottom exclusive.
struct Rect {
  int x1, y1, x2, y2;
  constexpr int Width() const { return x2 - x1; }
  constexpr int Height() const { return y2 - y1; }
};

// A rectangle of a picture drawn at its natural size, its top-left at (x, y).
struct Piece {
  Rect source;
  int x, y;
};

// The image slots the screens load their pictures into.
namespace Slot {
inline constexpr int Background = 0;       // "gfx\back.jpg"
inline constexpr int KitLogo = 1;          // "gfx\PTK.tga"
inline constexpr int Menu = 3;             // "gfx\menu.jpg"
inline constexpr int Select = 5;           // "gfx\select.jpg"
inline constexpr int BallSheet = 6;        // "gfx\play2.tga"
inline constexpr int MenuFontPicture = 7;  // the picture of the menu font, "gfx\font2.jpg"
inline constexpr int Logo = 10;            // "gfx\logo.jpg"
}  // namespace Slot

// One button of a screen's hot-spot table: the hot rectangle on the screen
// (width x height at (x, y), both edges included) and its highlight picture,
// the same size, at (srcX, srcY) in the picture of `slot`.
struct ButtonPlace {
  int index;
  int srcX, srcY, width, height, x, y;
  int slot;
  constexpr Rect Highlight() const { return {srcX, srcY, srcX + width, srcY + height}; }
  constexpr Piece HighlightPiece() const { return {Highlight(), x, y}; }
};

// ---- the opening logo ----
namespace Splash {
inline constexpr Piece Logo = {{0, 0, ScreenWidth, ScreenHeight}, 0, 0};
}  // namespace Splash

// ---- the main menu ----
namespace MainMenu {
// The whole background picture ("gfx\back.jpg") and the kit's logo
// ("gfx\PTK.tga") are drawn at these points.
inline constexpr int BackgroundX = 30, BackgroundY = -10;
inline constexpr int KitLogoX = 295, KitLogoY = 20;
// The four buttons in their normal look, from "gfx\menu.jpg".
inline constexpr Piece Buttons = {{0, 0, 256, 128}, 198, 302};
// The difficulty's name over the second button, from the menu font's picture
// (difficulty 1 has its name in the button picture).
inline constexpr Piece AverageLabel = {{256, 64, 512, 82}, 198, 345};
inline constexpr Piece HardLabel = {{0, 64, 256, 82}, 198, 345};

inline constexpr int StartGame = 1;
inline constexpr int ChangeDifficulty = 2;
inline constexpr int QuitAndViewScores = 3;
inline constexpr int Quit = 4;
inline constexpr int HotSpotCount = 5;

inline constexpr ButtonPlace StartGameButton = {StartGame, 0, 128, 256, 32, 198, 302, Slot::Menu};
inline constexpr ButtonPlace QuitAndViewScoresButton = {QuitAndViewScores, 0, 192, 256, 32, 198, 366,
                                                        Slot::Menu};
inline constexpr ButtonPlace QuitButton = {Quit, 0, 224, 256, 32, 198, 398, Slot::Menu};
// The second button follows the difficulty label drawn over it.
inline constexpr ButtonPlace EasyButton = {ChangeDifficulty, 0, 162, 256, 32, 198, 336, Slot::Menu};
inline constexpr ButtonPlace AverageButton = {ChangeDifficulty, 256, 48, 256, 16, 198, 346,
                                              Slot::MenuFontPicture};
inline constexpr ButtonPlace HardButton = {ChangeDifficulty, 0, 48, 256, 16, 198, 346,
                                           Slot::MenuFontPicture};
}  // namespace MainMenu

// ---- the mode-select screen ("gfx\select.jpg") ----
namespace ModeSelect {
// The strip at the bottom that leads back to the main menu.
inline constexpr Piece BackStrip = {{0, 442, 512, 470}, 70, 435};
// The two title banners that grow and shrink in turn (drawn scaled about
// their centres).
inline constexpr Piece BannerA = {{70, 330, 445, 384}, 145, 2};
inline constexpr Piece BannerB = {{70, 384, 445, 434}, 140, 6};
// Time attack, top score and puzzle from top to bottom: picture, then title.
inline constexpr Piece ModePictures[3] = {
    {{0, 0, 158, 111}, 20, 65}, {{0, 111, 158, 221}, 20, 185}, {{0, 221, 158, 330}, 20, 305}};
inline constexpr Piece ModeTitles[3] = {
    {{158, 0, 512, 41}, 220, 65}, {{158, 111, 512, 151}, 220, 185}, {{158, 221, 512, 261}, 220, 305}};

inline constexpr int TimeAttack = 1;
inline constexpr int TopScore = 2;
inline constexpr int Puzzle = 3;
inline constexpr int Back = 4;
inline constexpr int HotSpotCount = 5;

inline constexpr ButtonPlace ModeButtons[3] = {
    {TimeAttack, 158, 69, 354, 42, 220, 64, Slot::Select},
    {TopScore, 158, 179, 354, 42, 220, 183, Slot::Select},
    {Puzzle, 158, 292, 354, 38, 220, 305, Slot::Select},
};
inline constexpr ButtonPlace BackButton = {Back, 0, 471, 512, 31, 70, 435, Slot::Select};
}  // namespace ModeSelect

// ---- the playing screen ----
namespace Playing {
inline constexpr int RowCount = 9;

// Buttons: the panel's three, the two spins above the board and an arrow on
// each side of every row. Entries 4 and 5 stay empty.
inline constexpr int Tutorial = 1;
inline constexpr int Restart = 2;
inline constexpr int QuitToMenu = 3;
inline constexpr int SpinCounterClockwise = 6;
inline constexpr int SpinClockwise = 7;
inline constexpr int FirstLeftArrow = 8;    // 8 + row
inline constexpr int FirstRightArrow = 17;  // 17 + row
inline constexpr int HotSpotCount = 26;

inline constexpr ButtonPlace TutorialButton = {Tutorial, 155, 322, 120, 25, 12, 315, Slot::BallSheet};
inline constexpr ButtonPlace RestartButton = {Restart, 155, 352, 120, 25, 12, 345, Slot::BallSheet};
inline constexpr ButtonPlace QuitToMenuButton = {QuitToMenu, 155, 382, 120, 25, 12, 375,
                                                 Slot::BallSheet};
inline constexpr ButtonPlace SpinCounterClockwiseButton = {SpinCounterClockwise, 302, 323, 86, 67,
                                                           170, 20, Slot::BallSheet};
inline constexpr ButtonPlace SpinClockwiseButton = {SpinClockwise, 388, 323, 86, 67, 535, 20,
                                                    Slot::BallSheet};
// Row r's arrows: 34 pixels a row, as the board's cells.
constexpr ButtonPlace LeftArrowButton(int row) {
  return {FirstLeftArrow + row, 320, 8 + 34 * row, 32, 33, 190, 87 + 34 * row, Slot::BallSheet};
}
constexpr ButtonPlace RightArrowButton(int row) {
  return {FirstRightArrow + row, 350, 8 + 34 * row, 32, 33, 560, 87 + 34 * row, Slot::BallSheet};
}

// Behind the board: the options column of the menu font's picture, the
// lower left panel piece of the ball sheet, the background column tiled 16
// times from x 151, and the board's backdrop from the menu font's picture.
inline constexpr Piece OptionsColumn = {{1, 198, 151, 404}, 0, 105};
inline constexpr Piece LowerLeftPanel = {{2, 324, 152, 495}, 0, 310};
inline constexpr Piece BackgroundColumn = {{479, 1, 511, 481}, 151, 0};
inline constexpr int BackgroundColumnCount = 16;
inline constexpr Piece BoardBackdrop = {{191, 192, 511, 512}, 235, 80};

// The board, in board coordinates: the board transform shifts them
// BoardShiftX to the right and turns and scales them about the screen's
// centre. The ball of cell (x, y) has its top-left at (CellLeft(x), CellTop(y));
// neighbouring balls overlap by 6 pixels.
inline constexpr int BoardShiftX = 76;
inline constexpr int CellPitch = 34;
constexpr int CellLeft(int column) { return 164 + CellPitch * column; }
constexpr int CellTop(int row) { return 86 + CellPitch * row; }
// A sliding row's wrapped ball is cut at these board x.
inline constexpr int BoardEdgeLeft = 166, BoardEdgeRight = 470;
inline constexpr Piece BoardFrame = {{7, 7, 315, 315}, 166, 87};

// Balls and bursts of the ball sheet, 40 x 40 each.
inline constexpr int BallSize = 40;
constexpr Rect Ball(int colour) {
  const int x = colour < 6 ? 385 : 425;
  const int y = colour < 6 ? BallSize * (colour - 1) : BallSize * (colour - 6);
  return {x, y, x + BallSize, y + BallSize};
}
inline constexpr int BurstFrames = 3;
constexpr Rect Burst(int frame) { return {385, 200 + BallSize * frame, 425, 240 + BallSize * frame}; }

// The bottom strip the help lines are written on: left end, six middle
// pieces 66 pixels apart, right end.
inline constexpr Piece StripLeftEnd = {{154, 410, 220, 476}, 170, 410};
inline constexpr Piece StripMiddle = {{220, 410, 286, 476}, 214, 410};
inline constexpr int StripMiddleCount = 6, StripMiddleStep = 66;
inline constexpr Piece StripRightEnd = {{285, 410, 351, 476}, 556, 410};

// The counter strip above the board, from the menu font's picture.
inline constexpr Piece CounterStrip[4] = {
    {{26, 199, 123, 224}, 298, 25},
    {{26, 199, 123, 224}, 394, 25},
    {{11, 199, 25, 224}, 285, 25},
    {{123, 199, 139, 224}, 490, 25},
};

// The mode block in the top-left corner, from the menu font's picture.
inline constexpr Rect TimeAttackBlock = {1, 87, 151, 192};
inline constexpr Rect TopScoreBlock = {152, 87, 302, 192};
inline constexpr Rect PuzzleBlock = {303, 87, 453, 192};
inline constexpr int ModeBlockX = 0, ModeBlockY = 0;

// The option bars: where they are drawn and where a held button sets them.
// The volume bars are rows of font glyphs 10 pixels apart; the speed bar
// shows the menu font picture's speed bar up to the step of the speed.
inline constexpr int BarLeft = 25, BarRight = 125;
inline constexpr int BarHeight = 17;
inline constexpr int EffectsBarY = 150, MusicBarY = 200, SpeedBarY = 250;
inline constexpr int VolumeSegmentStep = 10;
constexpr Rect SpeedBar(int speed) {
  return {GlyphLayout::SpeedBarLeft, GlyphLayout::SpeedBarTop, GlyphLayout::SpeedBarLeft + 5 + 18 * speed,
          GlyphLayout::SpeedBarBottom};
}

// The tutorial's arrow in the ball sheet, beside the middle row's slide
// buttons on page 1; on page 2 on the spin buttons, SpinArrowShift right of
// the counter-clockwise one's left edge and at the clockwise one's.
inline constexpr Rect TutorialArrow = {425, 122, 462, 162};
inline constexpr int SlideArrowLeftX = 155, SlideArrowRightX = 590, SlideArrowY = 225;
inline constexpr int SpinArrowShift = 45;
}  // namespace Playing

// ---- the message box over the frozen screen (end of game, "WELL DONE") ----
namespace MessageBox {
// The box: five middle pieces 60 pixels apart between its two ends.
inline constexpr Piece LeftEnd = {{358, 395, 386, 495}, 212, 192};
inline constexpr Piece Middle = {{386, 395, 446, 495}, 240, 192};
inline constexpr Piece RightEnd = {{446, 395, 473, 495}, 540, 192};
inline constexpr int MiddleCount = 5, MiddleStep = 60;
// The name field on top of the box, its middle pieces under the box's.
inline constexpr Piece FieldLeftEnd = {{285, 478, 295, 504}, 230, 252};
inline constexpr Piece FieldMiddle = {{287, 478, 347, 504}, 240, 252};
inline constexpr Piece FieldRightEnd = {{340, 478, 352, 504}, 540, 252};
}  // namespace MessageBox

// Every rectangle the game draws from a picture, named, with the picture's
// file in the installation ("gfx/play2.tga"): what the picture generator paints
// and registers, and what the tests check each picture holds.
struct NamedRect {
  std::string file;
  std::string name;
  Rect rect;
};
std::vector<NamedRect> DrawnRegions();

}  // namespace Layout
