// Starting a game, restarting it and choosing the mode: plain steps over the
// game's records.
#pragma once

#include "game/board/board_model.h"

// What a new puzzle game needs from its caller once the counters are reset.
enum class GameStartNeed {
  Nothing,        // time attack or top score: the board is filled at random
  PuzzleLevel,    // the board comes from the current level's file
  AllLevelsDone,  // after the tenth level: the closing screen
};

// Resets the counters for the mode and difficulty (slides stopped, game not
// over, 50 balls to drop per difficulty step) and, in time attack and top
// score, the score and the clock, filling the board at random. Nothing else is
// reset: a fall or clearing that runs goes on over the new board.
GameStartNeed StartGame(Board& board, GameSession& session, BoardAnimation& anim, RandomGenerator& random);
// The next playing frame starts a new game of the same mode and difficulty.
void RequestRestart(GameSession& session);
// The mode chosen on the mode-select screen, from the first puzzle level.
void ChooseMode(GameSession& session, GameMode mode);

// Puzzle levels. The level's board and its moves, as many as its number.
void PutPuzzleLevel(Board& board, GameSession& session, const Board& level);
// A level file that cannot be read: no move is possible on the empty board it
// leaves, and that board must not count as a cleared level, so the game is
// over on this level until a restart.
void FailPuzzleLevel(Board& board, GameSession& session);
// True while the current puzzle level is one whose file could not be read.
bool PuzzleLevelUnreadable(const GameSession& session);
