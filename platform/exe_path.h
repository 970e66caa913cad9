// The kit's file names are written the way the game names them ("gfx\play2.tga")
// and are found in the directory of the running program.
#pragma once

#include <string>

// name inside directory: one leading '/', ':' or '\' dropped, every '\'
// turned into '/', case kept.
std::string PathInDirectory(const std::string& directory, const char* name);

// The directory of the running executable (no trailing '/'), "." when it
// cannot be told.
std::string ExecutableDirectory();
