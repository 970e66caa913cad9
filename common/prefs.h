// "prefs": the two player choices shared by the launcher and the game,
// 8 raw bytes (two little-endian 32-bit integers).
#pragma once

#include <cstdint>
#include <string>

struct Prefs {
  int32_t windowed = 0;  // 0 full screen, anything else windowed
  int32_t online = 0;    // not 0: the game may use the online score service
};

// Where the choices live. A folder of programs that this player may write to
// (a build tree, a folder of their own) keeps its "prefs" beside the
// programs. A folder they may not write to (a system-wide install) keeps
// each player's choices in their own configuration folder, and the file
// beside the programs, if any, is only a default for players who have none.
struct PrefsLocation {
  std::string besideFile;  // "prefs" in the programs' folder
  std::string userFile;    // the player's own "prefs"; empty when not used
};

// The one rule both programs follow: the location for programs in
// programFolder and a player whose configuration folder is userFolder
// (empty when the player has none).
PrefsLocation LocatePrefs(const std::string& programFolder, const std::string& userFolder);

// The location for the running program and player.
PrefsLocation CurrentPrefsLocation();

// Reads the player's file when it is there, otherwise the one beside the
// programs; missing or short fields stay 0.
Prefs ReadPrefs();
Prefs ReadPrefsAt(const PrefsLocation& location);
// Writes the player's file (making its folder) when it is used, otherwise
// the one beside the programs. Returns false when it could not be written.
bool WritePrefs(const Prefs& prefs);
bool WritePrefsAt(const PrefsLocation& location, const Prefs& prefs);

// One file. Anything but a regular file (or a link to one) counts as
// missing: it is never opened, so a FIFO or a device cannot block or feed
// the programs.
Prefs ReadPrefsFile(const std::string& path);
// Writes all or nothing (temporary file and rename). A link is written
// through: its target gets the new bytes and the link stays. A path that is
// not a regular file, or a link that leads to none, is left alone and the
// write fails.
bool WritePrefsFile(const std::string& path, const Prefs& prefs);
