/*
 * Builds stub installations of header-only pictures and sounds under a folder, creating subfolders
 * as needed, and provides a scratch folder named from a prefix and the process id that is deleted
 * with its contents on destruction.
 */
#include "tests/fake_kit/stub_install.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

namespace FakeKit {

namespace {

// Only the low 16 bits are written, so a width or height above 65535 is cut short.
void Put16(std::string& bytes, int value, bool bigEndian) {
  const char low = static_cast<char>(value & 0xFF), high = static_cast<char>(value >> 8);
  bytes += bigEndian ? high : low;
  bytes += bigEndian ? low : high;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

// Twelve zero bytes with the image type at offset 2, then little-endian width and height at
// offsets 12 to 15, the bit depth and the descriptor: 18 bytes with an empty id field and no pixel
// data.
std::string StubTgaHeader(int width, int height) {
  std::string bytes(12, '\0');
  bytes[2] = 2;  // uncompressed true colour
  Put16(bytes, width, false);
  Put16(bytes, height, false);
  bytes += static_cast<char>(32);  // bits per pixel
  bytes += static_cast<char>(8);   // alpha bits
  return bytes;
}

// Start of image and a baseline frame marker, then the segment length 17, which counts its own 2
// bytes plus the 15 after it: precision, big-endian height and width, and 10 zero bytes.
std::string StubJpegHeader(int width, int height) {
  std::string bytes = "\xFF\xD8\xFF\xC0";
  Put16(bytes, 17, true);
  bytes += static_cast<char>(8);
  Put16(bytes, height, true);
  Put16(bytes, width, true);
  bytes += std::string(10, '\0');
  return bytes;
}

std::string StubSound(const std::string& name) {
  // The first 12 bytes carry "RIFF" at 0 and "WAVE" at 8, which is what the fake kit's WAV check
  // reads.
  if (name.ends_with(".wav")) return std::string("RIFF\x24\0\0\0WAVE", 12) + std::string(40, '\0');
  return "OggS" + std::string(60, '\0');
}

void WriteStubInstall(const std::filesystem::path& dir, std::span<const StubPicture> pictures,
                      std::span<const char* const> sounds) {
  for (const StubPicture& picture : pictures) {
    const std::string name = picture.name;
    WriteFile(dir / name, name.ends_with(".tga") ? StubTgaHeader(picture.width, picture.height)
                                                 : StubJpegHeader(picture.width, picture.height));
  }
  for (const char* sound : sounds) WriteFile(dir / sound, StubSound(sound));
}

// The folder is only named here; WriteFile creates it on the first write.
ScratchFolder::ScratchFolder(const std::string& prefix)
    : dir_(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {}

// The error_code overload keeps a failed removal from throwing out of the destructor.
ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace FakeKit
