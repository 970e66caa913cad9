// The side panel of the playing screen: counters, clock, options, buttons.
#pragma once

namespace SidePanel {
void Draw();
void HandleInput();
}  // namespace SidePanel
