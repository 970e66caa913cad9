// The side panel of the playing screen: the counter strip above the board,
// the options block with its three bars, the mode block in the top-left
// corner, and the tutorial, restart and quit-to-menu buttons.
#pragma once

#include "common/bitmap_font.h"
#include "game/assets/sounds.h"
#include "game/board/board_model.h"
#include "game/ui/playing_move.h"
#include "game/ui/tutorial.h"

namespace SidePanel {

// Balls left (moves left in the puzzle mode) or "GAME OVER".
void DrawCounterStrip(const BitmapFont& menuFont, const GameSession& session);
// The three bars and their labels.
void DrawOptionsBlock(const BitmapFont& menuFont, const BitmapFont& panelFont, const GameOptions& options,
                      int speed);
// The mode's block with its clock, points or level.
void DrawModeBlock(const BitmapFont& menuFont, const GameSession& session);

// The panel's share of the frame's move: a bar set or stepped (also while a
// spin runs), then the volumes to the kit in every frame; then, unless a spin
// runs, the tutorial button starts the tutorial and the restart button asks
// for a new game, each waiting for the release. True for quit to menu (after
// its click), which ends the frame's input with the change of screen.
bool HandleInput(const PlayingMove& move, uint32_t now, const BoardAnimation& anim, GameOptions& options,
                 GameSession& session, TutorialState& tutorial, const SoundEffects& effects);

}  // namespace SidePanel
