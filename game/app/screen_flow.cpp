#include "game/app/screen_flow.h"

void DrawScreen() {}
void HandleInput() {}
void SetHotSpot(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                int16_t) {}
void DrawHoverHighlight() {}
void ZoomOutTransition(bool) {}
void LeaveGameForMainMenu() {}
