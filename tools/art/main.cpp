// make_art <installDir>: paints every picture into <installDir>/gfx.
// make_art --contact-sheet <dir>: one PNG per picture with its regions marked,
// plus previews of whole screens put together from them.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/art/pictures.h"

int main(int argc, char** argv) {
  const bool contactSheet = argc == 3 && std::strcmp(argv[1], "--contact-sheet") == 0;
  if (argc != 2 && !contactSheet) {
    std::fprintf(stderr, "usage: %s <installDir> | --contact-sheet <dir>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[argc - 1];
  int failures = 0;
  const std::vector<Picture> pictures = PaintAllPictures();
  if (contactSheet && !WriteScreenPreviews(pictures, dir)) {
    std::fprintf(stderr, "make_art: could not write the screen previews under %s\n", dir.c_str());
    ++failures;
  }
  for (const Picture& picture : pictures) {
    bool written = contactSheet ? WriteContactSheet(picture, dir) : SavePicture(picture, dir);
    if (!written) {
      std::fprintf(stderr, "make_art: could not write %s under %s\n", picture.file.c_str(),
                   dir.c_str());
      ++failures;
    }
  }
  cairo_debug_reset_static_data();
  return failures == 0 ? 0 : 1;
}
