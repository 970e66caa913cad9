// The launcher's choice that the page makes instead of it, kept in "prefs"
// as the launcher keeps it: whether the game may use the online score
// service. The page calls these; the game reads "prefs" when it starts.
#include <emscripten/emscripten.h>

#include "common/prefs.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int RotarixOnlineScores() { return ReadPrefs().online != 0 ? 1 : 0; }

// Returns 1 when the choice was written.
EMSCRIPTEN_KEEPALIVE int RotarixSetOnlineScores(int online) {
  Prefs prefs = ReadPrefs();
  prefs.online = online != 0 ? 1 : 0;
  return WritePrefs(prefs) ? 1 : 0;
}
}
