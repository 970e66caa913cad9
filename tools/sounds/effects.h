// The one-shot sound effects of the game and the launcher. Each maker returns
// mono samples at SampleRate with an arbitrary level; the catalogue sets the
// final level of each file so that the effects sit well together.
#pragma once

#include "tools/sounds/audio_buffer.h"

namespace sounds {

Samples MakeClick();     // a press on a menu button: crisp, short
Samples MakeOver();      // the pointer reaches a button: a faint high tick
Samples MakeTik();       // the launcher's click: a small wooden tick
Samples MakeSpin();      // the board's quarter turn, about 1.3 s: a whoosh that rises and settles
Samples MakeClear();     // a line cleared: a bright chime with an instant start
Samples MakeSwirl();     // the restart button: a swirling sweep
Samples MakePop();       // a new ball drops in: a round pop
Samples MakeSet();       // falling balls land: a soft, short thud
Samples MakeMove();      // a row slides one cell: a short glide
Samples MakeLevelup();   // a puzzle level completed: a small fanfare

}  // namespace sounds
