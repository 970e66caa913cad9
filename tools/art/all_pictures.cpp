/*
 * Gathers the art tool's pictures into one vector by calling each of the sixteen picture painters
 * once, in a fixed order: the three pointer pictures, the logo, the play sheet, the menu and mode
 * pictures, the launcher parts, the no-driver picture and then the two fonts.
 */
#include "tools/art/pictures.h"

std::vector<Picture> PaintAllPictures() {
  // The result's order is exactly the order of these calls.
  std::vector<Picture> pictures;
  pictures.push_back(PaintPointerPicture());
  pictures.push_back(PaintButtonPointerPicture());
  pictures.push_back(PaintPointerShadowPicture());
  pictures.push_back(PaintLogoPicture());
  pictures.push_back(PaintPlaySheetPicture());
  pictures.push_back(PaintMenuBackPicture());
  pictures.push_back(PaintMenuButtonsPicture());
  pictures.push_back(PaintKitLogoPicture());
  pictures.push_back(PaintModeSelectPicture());
  pictures.push_back(PaintLauncherBackPicture());
  pictures.push_back(PaintLauncherButtonPicture());
  pictures.push_back(PaintLauncherBoxHoverPicture());
  pictures.push_back(PaintLauncherBoxTickPicture());
  pictures.push_back(PaintNoDriverPicture());
  pictures.push_back(PaintMenuFontPicture());
  pictures.push_back(PaintPanelFontPicture());
  return pictures;
}
