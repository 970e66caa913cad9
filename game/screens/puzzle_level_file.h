// Reading the current puzzle level's file from the installation.
#pragma once

#include "game/board/board_model.h"

// Puts the level of session.level into the board with its moves. A file that
// is missing or cannot be read is named in a message box, and the game is
// over on that level's empty board until a restart tries again.
void LoadPuzzleLevel(Board& board, GameSession& session);
