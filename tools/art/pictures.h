// Every picture of the installation, one painter each. A painter returns the
// finished picture with all regions the game draws from it.
#pragma once

#include <string>
#include <vector>

#include "tools/art/canvas.h"

// Pointers (32x32, hot point at the top-left pixel).
Picture PaintPointerPicture();        // "gfx/pointer.tga": the normal arrow
Picture PaintButtonPointerPicture();  // "gfx/Pointer2.tga": over a button
Picture PaintPointerShadowPicture();  // "gfx/Pointer_s.tga": the soft shadow

// Screens of the game.
Picture PaintLogoPicture();        // "gfx/logo.jpg": opening logo on white
Picture PaintMenuBackPicture();    // "gfx/back.jpg": main-menu background
Picture PaintKitLogoPicture();     // "gfx/PTK.tga": the kit's logo, first credit
Picture PaintMenuButtonsPicture(); // "gfx/menu.jpg": main-menu buttons and highlights
Picture PaintModeSelectPicture();  // "gfx/select.jpg": mode panels, titles, banners
Picture PaintPlaySheetPicture();   // "gfx/play2.tga": balls, board, buttons, panels

// Fonts (their painters live in font_pictures.cpp).
Picture PaintMenuFontPicture();   // "gfx/font2.jpg", 512x512, glyphs + sprite regions
Picture PaintPanelFontPicture();  // "gfx/font.tga", 256x128

// The launcher.
Picture PaintLauncherBackPicture();      // "gfx/blauncher.jpg"
Picture PaintLauncherButtonPicture();    // "gfx/bbut.tga": hovered plate
Picture PaintLauncherBoxHoverPicture();  // "gfx/bbutno.tga": hovered empty box
Picture PaintLauncherBoxTickPicture();   // "gfx/bbutyes.tga": ticked box
Picture PaintNoDriverPicture();          // "gfx/page1.jpg": no-driver page

std::vector<Picture> PaintAllPictures();

// Writes one PNG per picture into dir: the artwork over a checkerboard with
// every named region outlined and labelled. False on a write failure.
bool WriteContactSheet(const Picture& picture, const std::string& dir);

// Writes PNGs of whole screens put together from the pictures the way the
// programs draw them (main menu, mode select, playing screen, launcher).
bool WriteScreenPreviews(const std::vector<Picture>& pictures, const std::string& dir);
