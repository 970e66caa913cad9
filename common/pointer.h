// The pointer both programs draw themselves in place of the system's: its
// three pictures, loaded once, and how a frame draws it.
#pragma once

#include <memory>

#include "common/hover_focus.h"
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

// At the pointer's position as it is now, the shadow half transparent two
// pixels lower right, then the pointer with its hot point, the picture's
// top-left, there: the button shape over a lit entry of the buttons, not
// while the keys lead.
void DrawPointer(const PointerPictures& pictures, const ScreenButtons& buttons);
