#include "game/app/sound_cues.h"

void PlayCue(Cue) {}
