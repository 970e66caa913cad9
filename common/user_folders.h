// The player's own folders, after the XDG base directory rules: choices go
// under the configuration home, the local score database under the data home.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/rotarix, or ~/.config/rotarix when the variable is unset,
// empty or not an absolute path. Empty when no home folder is known either.
std::string UserConfigFolder();
// $XDG_DATA_HOME/rotarix, or ~/.local/share/rotarix, by the same rule.
std::string UserDataFolder();

// Makes the folder and any missing parents; folders made here are private to
// the player (0700). True when the path is a folder afterwards.
bool MakeFolders(const std::string& path);

// Whether this process may create and replace files in the folder.
bool FolderIsWritable(const std::string& path);

// The folder part of a path ("/a/b" for "/a/b/c", "/" for "/c", "." for "c").
std::string FolderOf(const std::string& path);
