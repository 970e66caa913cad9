// make_art <installDir>: paints every picture into <installDir>/gfx, the
// window icon included.
// make_art --contact-sheet <dir>: one PNG per picture with its regions marked,
// plus previews of whole screens put together from them.
// make_art --icons <dir> <name>: the application icon as <dir>/<n>x<n>/apps/<name>.png
// at every size of the hicolor theme.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/art/icon.h"
#include "tools/art/pictures.h"

namespace {

int WriteIcons(const std::string& dir, const std::string& name) {
  if (WriteThemeIcons(dir, name)) return 0;
  std::fprintf(stderr, "make_art: could not write the icons under %s\n", dir.c_str());
  return 1;
}

int WritePictures(const std::string& dir, bool contactSheet) {
  int failures = 0;
  std::vector<Picture> pictures = PaintAllPictures();
  if (contactSheet && !WriteScreenPreviews(pictures, dir)) {
    std::fprintf(stderr, "make_art: could not write the screen previews under %s\n", dir.c_str());
    ++failures;
  }
  pictures.push_back(PaintWindowIconPicture());
  for (const Picture& picture : pictures) {
    bool written = contactSheet ? WriteContactSheet(picture, dir) : SavePicture(picture, dir);
    if (!written) {
      std::fprintf(stderr, "make_art: could not write %s under %s\n", picture.file.c_str(),
                   dir.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool contactSheet = argc == 3 && std::strcmp(argv[1], "--contact-sheet") == 0;
  const bool icons = argc == 4 && std::strcmp(argv[1], "--icons") == 0;
  if (argc != 2 && !contactSheet && !icons) {
    std::fprintf(stderr, "usage: %s <installDir> | --contact-sheet <dir> | --icons <dir> <name>\n",
                 argv[0]);
    return 2;
  }
  const int result = icons ? WriteIcons(argv[2], argv[3]) : WritePictures(argv[argc - 1], contactSheet);
  cairo_debug_reset_static_data();
  return result;
}
