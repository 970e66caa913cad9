// Pointers point with their top-left pixel; the shadow is a soft dark shape.
#include <gtest/gtest.h>

#include "art_support.h"

TEST(Pointers, TipIsTheTopLeftPixel) {
  for (const char* file : {"gfx/pointer.tga", "gfx/Pointer2.tga"}) {
    SCOPED_TRACE(file);
    const Picture& pointer = PictureFor(file);
    // the tip is visible at the hot point and nothing lies left of or above it
    int tipAlpha = 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) tipAlpha = std::max<int>(tipAlpha, PixelAt(pointer, x, y).a);
    EXPECT_GE(tipAlpha, 160);
    EXPECT_TRUE(HoldsArt(pointer, {0, 0, 32, 32}, 0.15));
    EXPECT_TRUE(AllTransparent(pointer, {28, 0, 32, 32})) << "art reaches the far right";
  }
}

TEST(Pointers, ShadowIsDarkAndSoft) {
  const Picture& shadow = PictureFor("gfx/Pointer_s.tga");
  int visible = 0, solid = 0, bright = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      Rgba p = PixelAt(shadow, x, y);
      if (p.a == 0) continue;
      ++visible;
      if (p.a == 255) ++solid;
      if (p.r + p.g + p.b > 60) ++bright;
    }
  EXPECT_GT(visible, 100);
  EXPECT_EQ(bright, 0);
  EXPECT_LT(solid, visible / 4) << "a soft shadow fades at its edges";
}
