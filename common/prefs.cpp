#include "common/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "platform/kit.h"

namespace {

constexpr size_t FieldSize = 4;
constexpr size_t FileSize = 2 * FieldSize;
using FileBytes = std::array<unsigned char, FileSize>;

// Little-endian two's complement, whatever the host's byte order.
int32_t DecodeField(const unsigned char* bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < FieldSize; ++i) value |= uint32_t{bytes[i]} << (8 * i);
  return static_cast<int32_t>(value);
}

void EncodeField(int32_t field, unsigned char* bytes) {
  const auto value = static_cast<uint32_t>(field);
  for (size_t i = 0; i < FieldSize; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool WriteAll(int fd, const unsigned char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself survive a power cut; a failure here does not undo
// the write, so it is not reported.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

Prefs ReadPrefs() { return ReadPrefsFile(KFiles::ExePath("prefs")); }

bool WritePrefs(const Prefs& prefs) { return WritePrefsFile(KFiles::ExePath("prefs"), prefs); }

Prefs ReadPrefsFile(const std::string& path) {
  Prefs prefs;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return prefs;
  FileBytes bytes{};
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  // A field counts only when all of its bytes are there.
  if (got >= FieldSize) prefs.windowed = DecodeField(bytes.data());
  if (got >= FileSize) prefs.online = DecodeField(bytes.data() + FieldSize);
  return prefs;
}

// The bytes go to a temporary file beside "prefs" that replaces it in one
// rename, so a program that dies mid-write leaves the old file whole.
bool WritePrefsFile(const std::string& path, const Prefs& prefs) {
  FileBytes bytes{};
  EncodeField(prefs.windowed, bytes.data());
  EncodeField(prefs.online, bytes.data() + FieldSize);

  const std::string temporary = path + ".new-" + std::to_string(getpid());
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncDirectory(DirectoryOf(path));
  return true;
}
