// The pointer both programs draw themselves in place of the system's: its
// three pictures, loaded once, and how a frame draws it.
#pragma once

#include <memory>

#include "platform/kit.h"

struct PointerPictures {
  std::unique_ptr<KGraphic> normal;      // "gfx\pointer.tga"
  std::unique_ptr<KGraphic> overButton;  // "gfx\Pointer2.tga", while a hot spot is hovered
  std::unique_ptr<KGraphic> shadow;      // "gfx\Pointer_s.tga"
};

// Loads the normal pointer, the button pointer and the shadow, in this order;
// false at the first one that cannot be loaded (the kit has then shown its
// message box), which ends the program's start-up.
bool LoadPointerPictures(PointerPictures& pictures);
void ReleasePointerPictures(PointerPictures& pictures);

// The shadow half transparent two pixels lower right, then the pointer, the
// button shape when overButton, with its hot point, the picture's top-left,
// at (x, y).
void DrawPointer(const PointerPictures& pictures, float x, float y, bool overButton);
