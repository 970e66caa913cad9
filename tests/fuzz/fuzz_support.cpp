/*
 * Support for fuzz targets: Require prints what broke and aborts, and WriteScratchFile overwrites
 * one scratch file, made by mkstemp on the first call and unlinked at exit, with each input and
 * returns its path.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct ScratchFile {
  ScratchFile() {
    char pattern[] = "/tmp/rotarix-fuzz-XXXXXX";
    const int fd = mkstemp(pattern);
    Require(fd >= 0, "a scratch file can be made");
    close(fd);
    path = pattern;
  }
  ~ScratchFile() { unlink(path.c_str()); }
  std::string path;
};

}  // namespace

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

const std::string& WriteScratchFile(const std::uint8_t* data, std::size_t size) {
  static ScratchFile file;
  std::FILE* out = std::fopen(file.path.c_str(), "wb");
  Require(out != nullptr, "the scratch file can be written");
  // For an empty input fwrite is skipped, and opening with "wb" has already emptied the file.
  Require(size == 0 || std::fwrite(data, 1, size, out) == size, "the scratch file takes the input");
  std::fclose(out);
  return file.path;
}
