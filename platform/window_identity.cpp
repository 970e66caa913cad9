#include "platform/window_identity.h"

#include <cstdlib>

#include "common/build_settings.h"
#include "platform/image_decode.h"
#include "platform/kit.h"

namespace kit {

void NameWindowClass() {
  // SDL reads these from the environment only; a value already there wins.
  setenv("SDL_VIDEO_X11_WMCLASS", ApplicationId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", ApplicationId, 0);
}

void SetApplicationIcon(SDL_Window* window) {
  DecodedPicture icon = DecodePictureFile(KFiles::ExePath("gfx\\icon.tga"));
  if (!window || !icon.Ok()) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  // SDL keeps its own copy.
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace kit
