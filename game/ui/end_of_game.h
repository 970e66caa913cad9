// The end-of-game box with name entry.
#pragma once

void RunEndOfGame();
