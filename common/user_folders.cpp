#include "common/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* AppFolder = "rotarix";

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// $HOME when it is absolute, otherwise the home folder of the account.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      IsAbsolute(found->pw_dir)) {
    return found->pw_dir;
  }
  return "";
}

// The variable's folder when it names an absolute path (the XDG rules say a
// relative one is to be ignored), otherwise the fallback under the home.
std::string BaseFolder(const char* variable, const char* underHome) {
  const char* value = std::getenv(variable);
  if (IsAbsolute(value)) return value;
  const std::string home = HomeFolder();
  if (home.empty()) return "";
  return home + "/" + underHome;
}

std::string AppFolderIn(const std::string& base) {
  if (base.empty()) return "";
  return base + "/" + AppFolder;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string UserConfigFolder() { return AppFolderIn(BaseFolder("XDG_CONFIG_HOME", ".config")); }

std::string UserDataFolder() { return AppFolderIn(BaseFolder("XDG_DATA_HOME", ".local/share")); }

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  if (IsFolder(path)) return true;
  const std::string parent = FolderOf(path);
  if (parent != path && !MakeFolders(parent)) return false;
  return (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && IsFolder(path);
}

bool FolderIsWritable(const std::string& path) {
  return IsFolder(path) && access(path.c_str(), W_OK | X_OK) == 0;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
