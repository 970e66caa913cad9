// Screens, buttons and the changes between screens.
#pragma once

#include <cstdint>

void DrawScreen();
void HandleInput();
void SetHotSpot(int16_t index, int16_t srcX, int16_t srcY, int16_t width, int16_t height,
                int16_t x, int16_t y, int16_t enabled, int16_t highlight, int16_t slot);
void DrawHoverHighlight();
// The blocking zoom-out over the last shown frame. leavingGame starts the
// spin sound between the grab and the first frame.
void ZoomOutTransition(bool leavingGame = false);
// The playing screen's quit-to-menu change of screen (after the panel's click).
void LeaveGameForMainMenu();

// The buttons of each screen, filled in by EnterScreen.
void SetMainMenuHotSpots();
void SetModeSelectHotSpots();
void SetPlayingHotSpots();
// Main-menu entry 2 follows the difficulty label drawn over the second button.
void SetDifficultyHotSpot();
