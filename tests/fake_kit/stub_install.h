// Stub installations for tests: every picture and sound a program loads,
// written as headers only. That is enough for the fake kit to size the
// pictures and accept the sounds; no pixel or sample is ever read.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace FakeKit {

struct StubPicture {
  const char* name;  // relative to the installation, e.g. "gfx/font.tga"
  int width, height;
};

// The first bytes of a 32-bit true-colour TGA file of that size.
std::string StubTgaHeader(int width, int height);
// A JPEG start with its frame header, which is where the size lives.
std::string StubJpegHeader(int width, int height);
// The header of an Ogg stream, or of a WAV file for names ending in ".wav".
std::string StubSound(const std::string& name);

// Writes each picture (TGA or JPEG by its name's ending) and each sound
// under dir, making the folders on the way; files already there are replaced.
void WriteStubInstall(const std::filesystem::path& dir, std::span<const StubPicture> pictures,
                      std::span<const char* const> sounds);

// A folder of the test program's own under the temp directory (the prefix
// and the process id), removed with everything in it when this is destroyed.
// Held in a function-local static, it lasts until the program ends.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace FakeKit
