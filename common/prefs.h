// "prefs": the two player choices shared by the launcher and the game,
// 8 raw bytes (two little-endian 32-bit integers).
#pragma once

#include <cstdint>
#include <string>

struct Prefs {
  int32_t windowed = 0;  // 0 full screen, anything else windowed
  int32_t online = 0;    // not 0: the game may use the online score service
};

// Reads "prefs" beside the executable; missing or short fields stay 0.
Prefs ReadPrefs();
// Writes "prefs" beside the executable, all or nothing (temporary file and
// rename). Returns false when it could not be written.
bool WritePrefs(const Prefs& prefs);

// The same on an explicit path (used by the two above and by tests).
Prefs ReadPrefsFile(const std::string& path);
bool WritePrefsFile(const std::string& path, const Prefs& prefs);
