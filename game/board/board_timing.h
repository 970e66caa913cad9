// The board's animation steps of the playing frame: the fall, the clearing
// bursts and the slide, each advanced by its own timer, at most one tick per
// frame, with periods derived from the game speed s (1 to 5). A timer ticks
// when strictly more than its period has passed since its stamp (unsigned
// 32-bit difference). Plain steps over the records, the time handed in.
#pragma once

#include <cstdint>

#include "game/board/board_model.h"

bool SlideRunning(const BoardAnimation& anim);
// No row slides, no clearing runs and nothing falls; a spin does not count.
bool BoardIdle(const BoardAnimation& anim);

// The fall tick, while balls fall and no spin runs: 2 pixels lower per
// (5 - s) x 5 ms since fallTimer (the screen timer the menus share). Past 34
// pixels the fall ends with one gravity step. True when that step landed a
// ball (the landing sound).
bool AdvanceFall(Board& board, BoardAnimation& anim, uint32_t& fallTimer, int speed, uint32_t now);

// A fall begins when nothing falls, no row slides and some ball stands over
// an empty cell: the balls over empty cells are then drawn a pixel low.
void StartFallIfAnyGap(const Board& board, BoardAnimation& anim);

// The clearing tick: the next burst frame per (6 - s) x 20 ms. True when the
// three burst frames are over and the clearing is to be finished.
bool AdvanceClearingBursts(BoardAnimation& anim, int speed, uint32_t now);

// The slide tick: one pixel per (5 - s) x 6 ms. The slide shares its counter
// and timer with the clearing, so both can tick it in one frame.
void AdvanceSlide(BoardAnimation& anim, int speed, uint32_t now);
// The slide ends once it has moved its 34 pixels.
void EndSlideAfterLastTick(BoardAnimation& anim);
