#include "common/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "common/user_folders.h"
#include "platform/kit.h"

namespace {

constexpr const char* FileName = "prefs";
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

// Up to count bytes; fewer at the end of the file.
size_t ReadUpTo(int fd, unsigned char* bytes, size_t count) {
  size_t got = 0;
  while (got < count) {
    const ssize_t read_now = read(fd, bytes + got, count - got);
    if (read_now < 0 && errno == EINTR) continue;
    if (read_now <= 0) break;
    got += static_cast<size_t>(read_now);
  }
  return got;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Makes the rename itself survive a power cut; a failure here does not undo
// the write, so it is not reported.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The file a write replaces: the path itself, or what a link leads to. None
// when the path, or the end of the link, is something other than a regular
// file, or the link leads nowhere.
std::optional<std::string> WriteTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return path;
    return std::nullopt;
  }
  if (S_ISREG(info.st_mode)) return path;
  if (!S_ISLNK(info.st_mode)) return std::nullopt;
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                              &std::free);
  if (!resolved || !IsRegularFile(resolved.get())) return std::nullopt;
  return std::string(resolved.get());
}

// The bytes go to a temporary file beside the target that replaces it in
// one rename, so a program that dies mid-write leaves the old file whole.
bool ReplaceFile(const std::string& target, const FileBytes& bytes) {
  const std::string temporary = target + ".new-" + std::to_string(getpid());
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(target));
  return true;
}

}  // namespace

PrefsLocation LocatePrefs(const std::string& programFolder, const std::string& userFolder) {
  PrefsLocation location;
  location.besideFile = programFolder + "/" + FileName;
  if (!FolderIsWritable(programFolder) && !userFolder.empty()) {
    location.userFile = userFolder + "/" + FileName;
  }
  return location;
}

PrefsLocation CurrentPrefsLocation() {
  return LocatePrefs(FolderOf(KFiles::ExePath(FileName)), UserConfigFolder());
}

Prefs ReadPrefs() { return ReadPrefsAt(CurrentPrefsLocation()); }

bool WritePrefs(const Prefs& prefs) { return WritePrefsAt(CurrentPrefsLocation(), prefs); }

Prefs ReadPrefsAt(const PrefsLocation& location) {
  if (!location.userFile.empty() && IsRegularFile(location.userFile)) {
    return ReadPrefsFile(location.userFile);
  }
  return ReadPrefsFile(location.besideFile);
}

bool WritePrefsAt(const PrefsLocation& location, const Prefs& prefs) {
  if (location.userFile.empty()) return WritePrefsFile(location.besideFile, prefs);
  return MakeFolders(FolderOf(location.userFile)) && WritePrefsFile(location.userFile, prefs);
}

Prefs ReadPrefsFile(const std::string& path) {
  Prefs prefs;
  if (!IsRegularFile(path)) return prefs;
  // Non-blocking, and checked again once open, in case the file was swapped
  // for a FIFO in between.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return prefs;
  struct stat info {};
  FileBytes bytes{};
  size_t got = 0;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ReadUpTo(fd, bytes.data(), bytes.size());
  close(fd);
  // A field counts only when all of its bytes are there.
  if (got >= FieldSize) prefs.windowed = DecodeField(bytes.data());
  if (got >= FileSize) prefs.online = DecodeField(bytes.data() + FieldSize);
  return prefs;
}

bool WritePrefsFile(const std::string& path, const Prefs& prefs) {
  const std::optional<std::string> target = WriteTarget(path);
  if (!target) return false;
  FileBytes bytes{};
  EncodeField(prefs.windowed, bytes.data());
  EncodeField(prefs.online, bytes.data() + FieldSize);
  return ReplaceFile(*target, bytes);
}
