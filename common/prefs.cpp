#include "common/prefs.h"

Prefs ReadPrefs() { return {}; }
bool WritePrefs(const Prefs&) { return false; }
Prefs ReadPrefsFile(const std::string&) { return {}; }
bool WritePrefsFile(const std::string&, const Prefs&) { return false; }
