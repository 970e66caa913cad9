// Small helpers shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A property every input must keep. A broken one ends the program like a
// crash, so libFuzzer keeps the input and the replay fails on it.
void Require(bool holds, const char* what);

// A file of this process's own in the temporary directory, removed when the
// process ends; each call writes the bytes into it and returns its path.
const std::string& WriteScratchFile(const std::uint8_t* data, std::size_t size);
