// The two font pictures. Placeholders of the right size until the glyph
// layout paints them.
#include "tools/art/pictures.h"

Picture PaintMenuFontPicture() {
  Picture picture = NewPicture("gfx/font2.jpg", 512, 512);
  picture.AddRegion("font picture", 0, 0, 512, 512, NamedRegion::Content::Any);
  return picture;
}

Picture PaintPanelFontPicture() {
  Picture picture = NewPicture("gfx/font.tga", 256, 128);
  picture.AddRegion("font picture", 0, 0, 256, 128, NamedRegion::Content::Any);
  return picture;
}
