// Drawing the layout's pieces: a rectangle of a picture at its natural size.
// A missing picture (one that could not be loaded) draws nothing.
#pragma once

#include "game/layout/screen_layout.h"
#include "platform/kit.h"

// Opaque, at the piece's place or at (x, y).
void DrawPiece(KGraphic* picture, const Layout::Piece& piece);
void DrawRegionAt(KGraphic* picture, const Layout::Rect& source, int x, int y);
// Alpha blended, at the piece's place or at (x, y).
void DrawPieceBlended(KGraphic* picture, const Layout::Piece& piece);
void DrawRegionBlendedAt(KGraphic* picture, const Layout::Rect& source, int x, int y);
