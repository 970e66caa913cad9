// The game's side of a screen's buttons (the table, the hover and the focus
// are common/hover_focus.h): buttons placed from the layout, their highlight
// pictures drawn from the image slots.
#pragma once

#include "common/hover_focus.h"
#include "game/assets/image_slots.h"
#include "game/layout/screen_layout.h"

// A button of the layout, enabled and highlighted.
void SetButton(ScreenButtons& buttons, const Layout::ButtonPlace& place);
// The lit entry's highlight picture over its button (and over the focus's
// partner).
void DrawHoverHighlight(const ScreenButtons& buttons, const ImageSlots& images);
