/*
 * Resolves the game's file names against the program's directory: ExePath looks the directory up
 * once, keeps it in the kit's state, and joins names onto it through PathInDirectory.
 */
#include "platform/exe_path.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/back_end.h"
#include "platform/kit_internal.h"

std::string KFiles::ExePath(const char* name) {
  kit::KitState& state = kit::State();
  // An empty directory means not yet looked up; later calls reuse the stored one.
  if (state.executableDirectory.empty()) state.executableDirectory = kit::InstallationFolder();
  return PathInDirectory(state.executableDirectory, name);
}

std::string PathInDirectory(const std::string& directory, const char* name) {
  std::string relative = name ? name : "";
  if (!relative.empty() && (relative[0] == '/' || relative[0] == ':' || relative[0] == '\\'))
    relative.erase(0, 1);
  std::replace(relative.begin(), relative.end(), '\\', '/');
  // For example "/opt/g" with "\gfx\a.tga" gives "/opt/g/gfx/a.tga".
  return directory + "/" + relative;
}

std::string ExecutableDirectory() {
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return ".";
  // readlink writes no terminating null, so the returned length bounds the path.
  const std::string path(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // A program at the root, such as "/game", keeps "/" rather than an empty directory.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}
