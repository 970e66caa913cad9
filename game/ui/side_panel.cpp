#include "game/ui/side_panel.h"

void SidePanel::Draw() {}
void SidePanel::HandleInput() {}
