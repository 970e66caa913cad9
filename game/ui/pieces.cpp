/*
 * Draws a source rectangle of a picture at its natural size, either opaque or blended, at a layout
 * piece's own place or at a given point. A null picture is skipped.
 */
#include "game/ui/pieces.h"

void DrawRegionAt(KGraphic* picture, const Layout::Rect& source, int x, int y) {
  // The source is passed as corner coordinates x1, y1, x2, y2, and (x, y) is the top-left corner
  // it is drawn at.
  if (picture) picture->DrawRegion(source.x1, source.y1, source.x2, source.y2, x, y);
}

void DrawPiece(KGraphic* picture, const Layout::Piece& piece) { DrawRegionAt(picture, piece.source, piece.x, piece.y); }

void DrawRegionBlendedAt(KGraphic* picture, const Layout::Rect& source, int x, int y) {
  if (picture) picture->DrawRegionBlended(source.x1, source.y1, source.x2, source.y2, x, y);
}

void DrawPieceBlended(KGraphic* picture, const Layout::Piece& piece) {
  DrawRegionBlendedAt(picture, piece.source, piece.x, piece.y);
}
