// The application icon: the same board at every size of the hicolor theme,
// three balls of one colour across its middle, written where desktops look
// for it, and the window icon the kit loads.
#include "tools/art/icon.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "art_support.h"
#include "platform/image_decode.h"

namespace {

namespace fs = std::filesystem;

// The mean colour of the ball in cell (column, row) of the 3 x 3 grid, over
// the middle half of the cell.
MeanColour Ball(const Picture& icon, int column, int row) {
  const double cell = icon.width * 0.25;  // the grid starts an eighth in
  const double x = icon.width / 8.0 + cell * column, y = icon.width / 8.0 + cell * row;
  return MeanOf(icon, Rect{int(x + cell / 4), int(y + cell / 4), int(x + cell * 3 / 4 + 0.5),
                           int(y + cell * 3 / 4 + 0.5)});
}

bool Reddish(const MeanColour& c) { return c.r > 110 && c.r > 2 * c.g && c.r > 2 * c.b; }

// One motif at every size: see-through corners, the gold rim, and the balls:
// a yellow one top left, a pearl one bottom right, and three red ones across
// the middle.
TEST(Icon, OneMotifAtEverySize) {
  for (int size : kIconSizes) {
    SCOPED_TRACE(size);
    // Named as a TGA so that pixels are read with their own alpha.
    const Picture icon = PaintIconPicture("icon.tga", size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    // The rounded corners leave the very corner pixels all but clear.
    EXPECT_LT(PixelAt(icon, 0, 0).a, 8) << "the corners are see-through";
    EXPECT_LT(PixelAt(icon, size - 1, size - 1).a, 8);
    const Rgba rim = PixelAt(icon, size / 2, 0);
    EXPECT_LE(ChannelDistance(rim, Rgba{244, 190, 72, 255}), 40)
        << "rim " << int(rim.r) << "," << int(rim.g) << "," << int(rim.b);
    for (int column = 0; column < 3; ++column) {
      const MeanColour middle = Ball(icon, column, 1);
      EXPECT_TRUE(Reddish(middle)) << "middle row, column " << column << ": " << middle.r << ","
                                   << middle.g << "," << middle.b;
    }
    const MeanColour yellow = Ball(icon, 0, 0);
    EXPECT_TRUE(yellow.r > 150 && yellow.g > 110 && yellow.b < yellow.g * 0.6)
        << yellow.r << "," << yellow.g << "," << yellow.b;
    const MeanColour pearl = Ball(icon, 2, 2);
    EXPECT_TRUE(pearl.r > 140 && pearl.g > 140 && pearl.b > 140) << pearl.r << "," << pearl.g << "," << pearl.b;
    for (const MeanColour& other : {Ball(icon, 0, 0), Ball(icon, 1, 0), Ball(icon, 2, 0),
                                    Ball(icon, 0, 2), Ball(icon, 1, 2), Ball(icon, 2, 2)}) {
      EXPECT_FALSE(Reddish(other)) << "only the middle row is red";
    }
  }
}

TEST(Icon, ThemeIconsGoWhereDesktopsLookForThem) {
  const fs::path dir = fs::temp_directory_path() / ("rotarix_icons_" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_TRUE(WriteThemeIcons(dir.string(), "org.example.Game"));
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const fs::path file = dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "org.example.Game.png";
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << file;
    EXPECT_EQ(cairo_image_surface_get_width(png), size) << file;
    EXPECT_EQ(cairo_image_surface_get_height(png), size) << file;
    cairo_surface_destroy(png);
  }
  // A file where a size's folder should be.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "16x16") << "x";
  EXPECT_FALSE(WriteThemeIcons(dir.string(), "org.example.Game"));
  fs::remove_all(dir);
}

TEST(Icon, TheWindowIconIsA64PixelTgaTheKitReadsBack) {
  const Picture icon = PaintWindowIconPicture();
  EXPECT_EQ(icon.file, "gfx/icon.tga");
  const fs::path dir = fs::temp_directory_path() / ("rotarix_window_icon_" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_TRUE(SavePicture(icon, dir.string()));
  const DecodedPicture decoded = DecodePictureFile((dir / "gfx" / "icon.tga").string());
  ASSERT_TRUE(decoded.Ok()) << decoded.error;
  EXPECT_EQ(decoded.width, 64);
  EXPECT_EQ(decoded.height, 64);
  EXPECT_EQ(decoded.rgba[3], 0) << "see-through corner";
  const uint8_t* middle = &decoded.rgba[(32 * 64 + 32) * 4];
  EXPECT_GT(middle[0], 130);
  EXPECT_LT(middle[1], 70);
  fs::remove_all(dir);
}

}  // namespace
