// The evaluation of an idle board and the end of a clearing: plain steps
// over the game's records, in the order the playing frame calls them. Each
// reports what happened, so its caller plays the sounds and opens the screens
// that follow (the end-of-game box, the next puzzle level).
#pragma once

#include <cstdint>

#include "game/board/board_model.h"
#include "game/board/rules/colour_counts.h"

// Time attack with no time left: the game is lost.
void EndTimedOutGame(GameSession& session);
// Time attack and top score with no colour left that has three balls: the
// game is won. True when it was won just now (the end-of-game box follows).
bool EndWonGame(GameSession& session, const ColourCounts& counts);
// The puzzle mode with no colour left on a board that was read: the level is
// complete and the next one is due. True when the level went up just now
// (the level-up sound and the start of the next level follow).
bool CompleteClearedLevel(GameSession& session, const ColourCounts& counts);
// The match scan: every line found becomes a clearing, scored once per inner
// cell, and the clearing animation starts. Returns the number of detections
// (one "line found" sound each).
int StartClearingLines(Board& board, MarkGrid& marks, GameSession& session, BoardAnimation& anim,
                       uint32_t now);
// The puzzle mode with no move left once everything has settled: game over.
void EndGameOutOfMoves(GameSession& session, const BoardAnimation& anim);

// The end of the clearing animation: the cleared cells empty, and in time
// attack and top score new balls may drop in. Returns how many dropped (one
// "ball dropped" sound each).
int FinishClearing(Board& board, GameSession& session, BoardAnimation& anim, RandomGenerator& random);
