// The generator writes every picture the game and launcher load, at the size
// the game reads from it, in a form the kit decodes back unchanged.
#include <gtest/gtest.h>

#include <cairo.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "art_support.h"
#include "game/layout/screen_layout.h"
#include "platform/image_decode.h"
#include "tools/art/pictures.h"

namespace {

// One expected picture: the path the art tools write it under and the smallest width and height
// accepted for it. The exact-size test reuses the same struct and reads both numbers as the exact
// size.
struct Size {
  const char* file;
  int minWidth, minHeight;
};

// The smallest size each picture can have: its largest region, or the screen
// area it must cover.
const Size kSizes[] = {
    {"gfx/back.jpg", 610, 490},      {"gfx/PTK.tga", 1, 1},
    {"gfx/menu.jpg", 256, 256},      {"gfx/select.jpg", 512, 502},
    {"gfx/play2.tga", 511, 504},     {"gfx/font2.jpg", 512, 512},
    {"gfx/font.tga", 66, 127},       {"gfx/logo.jpg", 640, 480},
    {"gfx/pointer.tga", 32, 32},     {"gfx/Pointer2.tga", 32, 32},
    {"gfx/Pointer_s.tga", 32, 32},   {"gfx/blauncher.jpg", 640, 480},
    {"gfx/bbut.tga", 77, 34},        {"gfx/bbutno.tga", 20, 20},
    {"gfx/bbutyes.tga", 20, 20},     {"gfx/page1.jpg", 640, 480},
};

// Returns an empty directory under the system temp folder. The process id in its name keeps test
// processes that run at the same time from sharing it.
std::filesystem::path FreshDir(const std::string& name) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
  // Clearing first removes anything left by an earlier run that had the same pid, so each test
  // starts from an empty directory.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

// Counting each file name, rather than collecting a set, catches a picture produced twice as well
// as one that is missing or extra.
TEST(PictureSet, WritesEachPictureOnceAtItsSize) {
  std::map<std::string, int> seen;
  for (const Picture& picture : AllPictures()) ++seen[picture.file];
  // Compares the number of distinct names with the table's 16 entries. A missing name and an extra
  // name would cancel out here; the per-file count check below still catches the missing one.
  EXPECT_EQ(seen.size(), std::size(kSizes)) << "a picture is missing or one too many";
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.file);
    // Indexing with a name that AllPictures never produced inserts a zero count, so this fails for
    // a missing picture as well as for a duplicate.
    EXPECT_EQ(seen[size.file], 1);
    const Picture& picture = PictureFor(size.file);
    EXPECT_GE(picture.width, size.minWidth);
    EXPECT_GE(picture.height, size.minHeight);
    // ASSERT ends the whole test here, so the cairo calls below never receive a null surface.
    ASSERT_NE(picture.surface, nullptr);
    // The declared width and height must match the surface that was actually painted, because the
    // size checks above read only the declared fields.
    EXPECT_EQ(cairo_image_surface_get_width(picture.surface), picture.width);
    EXPECT_EQ(cairo_image_surface_get_height(picture.surface), picture.height);
  }
}

TEST(PictureSet, ExactSizesWhereTheGameDrawsTheWholePicture) {
  // drawn as (0,0)-(w,h) regions of fixed size
  const Size exact[] = {{"gfx/pointer.tga", 32, 32},  {"gfx/Pointer2.tga", 32, 32},
                        {"gfx/Pointer_s.tga", 32, 32}, {"gfx/bbut.tga", 77, 34},
                        {"gfx/bbutno.tga", 20, 20},    {"gfx/bbutyes.tga", 20, 20},
                        {"gfx/logo.jpg", 640, 480},    {"gfx/blauncher.jpg", 640, 480},
                        {"gfx/page1.jpg", 640, 480}};
  // Equality here, not the minimum checked above: the game draws these pictures from (0,0) as
  // regions of a fixed size.
  for (const Size& size : exact) {
    SCOPED_TRACE(size.file);
    EXPECT_EQ(PictureFor(size.file).width, size.minWidth);
    EXPECT_EQ(PictureFor(size.file).height, size.minHeight);
  }
}

TEST(PictureSet, KitLogoFitsAboveTheMenuButtons) {
  const Picture& logo = PictureFor("gfx/PTK.tga");
  using namespace Layout::MainMenu;
  // The logo's bottom edge, KitLogoY plus its height, must lie at or above the top of the menu
  // buttons, and its right edge within the screen width.
  EXPECT_LE(KitLogoY + logo.height, Buttons.y);
  EXPECT_LE(KitLogoX + logo.width, Layout::ScreenWidth);
}

// A picture with known straight pixels, semi-transparent and matted ones
// included, comes back from the kit's decoder as written.
TEST(SavePicture, KitDecodesWhatWasWritten) {
  for (const char* file : {"gfx/probe.tga", "gfx/probe.jpg"}) {
    SCOPED_TRACE(file);
    // The extension chooses how the picture is stored, as IsTga below shows, so both formats go
    // through the same write-and-decode round trip.
    Picture picture = NewPicture(file, 24, 16);
    // Red is x*10, green y*15 and blue 200-x*5. Columns 0 to 11 are opaque, while columns 12 to 23
    // run from alpha 0 at x=12 to 220 at x=23.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x)
        SetSurfacePixel(picture.surface, x, y,
                        Rgba{uint8_t(x * 10), uint8_t(y * 15), uint8_t(200 - x * 5),
                             uint8_t(x < 12 ? 255 : (x - 12) * 20)});
    // Columns 20 to 23 are matted over green, so the round trip also covers matted
    // semi-transparent pixels.
    MatteRect(picture, 20, 0, 24, 16, [](int, int) { return Rgba{10, 200, 30, 255}; });
    const std::filesystem::path dir = FreshDir("rotarix_art_probe");
    ASSERT_TRUE(SavePicture(picture, dir.string()));
    // SavePicture places the file at the picture's relative path inside dir, which is why the
    // decoder opens dir / file.
    DecodedPicture decoded = DecodePictureFile((dir / file).string());
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    ASSERT_EQ(decoded.width, 24);
    ASSERT_EQ(decoded.height, 16);
    const int tolerance = picture.IsTga() ? 1 : 12;  // JPEG is lossy
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 24; ++x) {
        // PixelAt gives what the picture stores after matting, so decoded pixels are compared with
        // that rather than with the values set above.
        Rgba want = PixelAt(picture, x, y);
        // decoded.rgba is row-major with four bytes per pixel. For example, pixel (3,2) starts at
        // byte (2*24+3)*4 = 204.
        const uint8_t* got = &decoded.rgba[(y * 24 + x) * 4];
        ASSERT_LE(ChannelDistance(want, Rgba{got[0], got[1], got[2], got[3]}), tolerance)
            << "pixel " << x << "," << y;
      }
    }
    std::filesystem::remove_all(dir);
  }
}

// Pixel 0 is unmatted, pixel 1 has the same colour but is matted over black, and pixel 2 is left
// clear inside the matte.
TEST(SavePicture, StoresStraightColourAndMatteBehindTransparentPixels) {
  Picture picture = NewPicture("gfx/probe.tga", 3, 1);
  SetSurfacePixel(picture.surface, 0, 0, Rgba{200, 100, 50, 128});
  SetSurfacePixel(picture.surface, 1, 0, Rgba{200, 100, 50, 128});
  MatteRect(picture, 1, 0, 3, 1, [](int, int) { return Rgba{0, 0, 0, 255}; });
  // unmatted: the colour itself; matted: composited over black; clear: the matte
  EXPECT_LE(ChannelDistance(PixelAt(picture, 0, 0), Rgba{200, 100, 50, 128}), 2);
  // At alpha 128 over black each channel is roughly halved: 200,100,50 becomes 100,50,25, while
  // alpha stays 128.
  EXPECT_LE(ChannelDistance(PixelAt(picture, 1, 0), Rgba{100, 50, 25, 128}), 2);
  // A clear pixel takes the matte colour but keeps alpha 0, and it must match exactly.
  EXPECT_EQ(ChannelDistance(PixelAt(picture, 2, 0), Rgba{0, 0, 0, 0}), 0);
  Picture jpeg = NewPicture("gfx/probe.jpg", 1, 1);
  SetSurfacePixel(jpeg.surface, 0, 0, Rgba{200, 100, 50, 128});
  // A JPEG keeps no alpha, so the same half-transparent colour is stored composited over black and
  // fully opaque.
  EXPECT_LE(ChannelDistance(PixelAt(jpeg, 0, 0), Rgba{100, 50, 25, 255}), 2) << "JPEG lies over black";
}

TEST(SavePicture, ReportsAnUnwritablePlace) {
  const std::filesystem::path dir = FreshDir("rotarix_art_blocked");
  // A directory at the exact output path makes the file write fail whatever the process's
  // permissions are.
  std::filesystem::create_directories(dir / "gfx" / "probe.tga");  // a folder in the file's place
  Picture picture = NewPicture("gfx/probe.tga", 2, 2);
  EXPECT_FALSE(SavePicture(picture, dir.string()));
  std::filesystem::remove_all(dir);
}

TEST(ContactSheet, OnePngPerPictureShowingItEnlarged) {
  const std::filesystem::path dir = FreshDir("rotarix_art_sheets");
  for (const char* file : {"gfx/pointer.tga", "gfx/menu.jpg"}) {
    SCOPED_TRACE(file);
    const Picture& picture = PictureFor(file);
    ASSERT_TRUE(WriteContactSheet(picture, dir.string()));
    // The sheet's name is the picture path with '/' turned into '_' plus ".png"; gfx/pointer.tga
    // gives gfx_pointer.tga.png.
    std::string name = file;
    std::replace(name.begin(), name.end(), '/', '_');
    cairo_surface_t* sheet = cairo_image_surface_create_from_png((dir / (name + ".png")).c_str());
    ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
    // Wider means the sheet is enlarged. The cross-multiplied equality below requires the same
    // aspect ratio exactly, without any floating-point division.
    EXPECT_GT(cairo_image_surface_get_width(sheet), picture.width);
    EXPECT_EQ(cairo_image_surface_get_width(sheet) * picture.height,
              cairo_image_surface_get_height(sheet) * picture.width);
    cairo_surface_destroy(sheet);
  }
  std::filesystem::remove_all(dir);
}

TEST(ContactSheet, ScreenPreviewsHaveTheScreenSizes) {
  const std::filesystem::path dir = FreshDir("rotarix_art_previews");
  ASSERT_TRUE(WriteScreenPreviews(AllPictures(), dir.string()));
  const std::pair<const char*, int> screens[] = {{"preview_main_menu.png", 640},
                                                 {"preview_mode_select.png", 640},
                                                 {"preview_playing.png", 640},
                                                 {"preview_end_of_game.png", 640},
                                                 {"preview_launcher.png", 320}};
  for (auto [name, width] : screens) {
    SCOPED_TRACE(name);
    cairo_surface_t* preview = cairo_image_surface_create_from_png((dir / name).c_str());
    ASSERT_EQ(cairo_surface_status(preview), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(preview), width);
    // Every preview is 4:3, so a width of 640 gives 480 and a width of 320 gives 240.
    EXPECT_EQ(cairo_image_surface_get_height(preview), width * 3 / 4);
    cairo_surface_destroy(preview);
  }
  std::filesystem::remove_all(dir);
}
