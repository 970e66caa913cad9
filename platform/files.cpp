#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/kit_internal.h"

extern char** environ;

namespace {

bool IsWebAddress(const std::string& target) {
  return target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0;
}

// The started program runs on its own; a small thread collects its exit
// status so that it never lingers as a zombie.
void ReapWhenDone(pid_t child) {
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Starts argv[0]; with searchPath, looked up along PATH (only for the
// desktop's own opener, never for a program the game names).
bool Start(const std::string& program, const std::string& argument, bool searchPath,
           const std::string& workingDirectory) {
  std::string programCopy = program;
  std::string argumentCopy = argument;
  char* argv[] = {programCopy.data(), argument.empty() ? nullptr : argumentCopy.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  pid_t child = 0;
  const int result = searchPath
                         ? posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ)
                         : posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    std::fprintf(stderr, "Could not start %s: %s\n", program.c_str(), std::strerror(result));
    return false;
  }
  ReapWhenDone(child);
  return true;
}

}  // namespace

bool KFiles::Open(const char* target, bool /*maximised*/) {
  const std::string text = target ? target : "";
  // The address goes to the desktop's opener as one argument: no shell
  // ever sees it.
  if (IsWebAddress(text)) return Start("xdg-open", text, true, "");
  // A program is started by its full path only, in its own directory.
  if (text.empty() || text[0] != '/') {
    std::fprintf(stderr, "Not a program path: %s\n", text.c_str());
    return false;
  }
  const std::string directory = text.substr(0, text.rfind('/'));
  return Start(text, "", false, directory.empty() ? "/" : directory);
}

void KFiles::MessageBox(const char* caption, const char* text) {
  const char* safeCaption = caption ? caption : "";
  const char* safeText = text ? text : "";
  std::fprintf(stderr, "%s: %s\n", safeCaption, safeText);
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Window* parent = nullptr;
  if (const KDisplay::Impl* display = kit::CurrentDisplayImpl()) parent = display->window;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, safeCaption, safeText, parent);
}
