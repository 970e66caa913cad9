/*
 * Loads the three pointer pictures from beside the executable and draws them at the kit's current
 * mouse position, the shadow first so the pointer covers it. PointerOverButton on the screen's
 * buttons picks the normal or the button picture.
 */
#include "common/pointer.h"

namespace {

constexpr float PointerSize = 32;
constexpr float ShadowOffset = 2;
constexpr float ShadowAlpha = 0.5f;

std::unique_ptr<KGraphic> LoadPointerPicture(const char* file) {
  auto picture = std::make_unique<KGraphic>();
  // A failed load gives null, which stops LoadPointerPictures. Pictures already loaded stay held
  // until ReleasePointerPictures.
  if (!picture->Load(KFiles::ExePath(file).c_str(), true, false, true)) return nullptr;
  return picture;
}

}  // namespace

bool LoadPointerPictures(PointerPictures& pictures) {
  pictures.normal = LoadPointerPicture("gfx\\pointer.tga");
  if (!pictures.normal) return false;
  pictures.overButton = LoadPointerPicture("gfx\\Pointer2.tga");
  if (!pictures.overButton) return false;
  pictures.shadow = LoadPointerPicture("gfx\\Pointer_s.tga");
  return pictures.shadow != nullptr;
}

void ReleasePointerPictures(PointerPictures& pictures) {
  pictures.normal.reset();
  pictures.overButton.reset();
  pictures.shadow.reset();
}

void DrawPointer(const PointerPictures& pictures, const ScreenButtons& buttons) {
  const float x = static_cast<float>(KControls::MouseX()), y = static_cast<float>(KControls::MouseY());
  // Each picture is checked, so after a release or a failed load the missing ones are simply not
  // drawn.
  if (pictures.shadow) {
    // Only the top-left 32 x 32 region of each picture is drawn.
    pictures.shadow->DrawRegionFx(0, 0, PointerSize, PointerSize, x + ShadowOffset, y + ShadowOffset, 0,
                                  1.0f, ShadowAlpha);
  }
  KGraphic* pointer = PointerOverButton(buttons) ? pictures.overButton.get() : pictures.normal.get();
  if (pointer) pointer->DrawRegionBlended(0, 0, PointerSize, PointerSize, x, y);
}
