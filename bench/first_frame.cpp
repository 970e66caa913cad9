// Start-up time of a windowed program: from exec to the first frame it shows.
// Starts the program, then looks at the X screen every millisecond or two
// until a viewable top-level window of that process shows a pixel that is
// not black. The screen's root must be black (Xvfb -br) and the program's
// first frame must not be all black, which holds for the game (its logo
// fades in over white) and for ordinary desktop programs. Prints the
// milliseconds and stops the program; with --details also the process's
// peak memory so far (VmHWM, kB), how many shared libraries it has loaded
// and whether libLLVM is among them (1 or 0), on the same line.
//
//   first_frame [--timeout SECONDS] [--details] PROGRAM [ARGUMENTS...]
//
// Exit code 0 with the figures on stdout, 1 when no frame came in time or
// the program ended first.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Every eighth pixel of every thirty-second row is enough to catch any
// program's first picture.
constexpr int kSampleStep = 8;
constexpr int kRowStep = 32;

pid_t WindowPid(Display* display, Window window) {
  static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  pid_t pid = 0;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left,
                         &data) == Success &&
      data && count == 1 && format == 32)
    pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

// Fetches the sampled rows, each alone: a look then moves a thirty-second
// of the window through the X server, not all of it. Fetching
// the whole of a full-screen window every millisecond held up the X server,
// and with it the program being measured, the more the larger its window.
bool ShowsSomething(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  bool drawn = false;
  for (int y = kRowStep / 2; y < attributes.height && !drawn; y += kRowStep) {
    XImage* row = XGetImage(display, window, 0, y, static_cast<unsigned>(attributes.width), 1, AllPlanes, ZPixmap);
    if (!row) return false;
    for (int x = kSampleStep / 2; x < attributes.width && !drawn; x += kSampleStep)
      drawn = (XGetPixel(row, x, 0) & 0xFFFFFF) != 0;
    XDestroyImage(row);
  }
  return drawn;
}

// Whether a viewable top-level window of the process shows a picture.
bool ProcessShowsFrame(Display* display, pid_t pid) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  bool shown = false;
  for (unsigned i = 0; i < count && !shown; ++i)
    shown = WindowPid(display, children[i]) == pid && ShowsSomething(display, children[i]);
  if (children) XFree(children);
  return shown;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // windows may vanish while looked at

// " PEAK_KB LIBRARIES LLVM" of a running process, read from /proc.
std::string Details(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream status(proc + "/status");
  std::string line;
  long peak = -1;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
  std::ifstream maps(proc + "/maps");
  std::set<std::string> libraries;
  while (std::getline(maps, line)) {
    const std::size_t path = line.find('/');
    if (path != std::string::npos && line.find(".so", path) != std::string::npos)
      libraries.insert(line.substr(path));
  }
  const bool llvm = std::any_of(libraries.begin(), libraries.end(), [](const std::string& library) {
    return library.find("libLLVM") != std::string::npos;
  });
  return " " + std::to_string(peak) + " " + std::to_string(libraries.size()) + (llvm ? " 1" : " 0");
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 300; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  double timeoutSeconds = 30;
  bool details = false;
  while (first < argc && std::strncmp(argv[first], "--", 2) == 0) {
    if (std::strcmp(argv[first], "--timeout") == 0 && first + 1 < argc) {
      timeoutSeconds = std::atof(argv[first + 1]);
      first += 2;
    } else if (std::strcmp(argv[first], "--details") == 0) {
      details = true;
      ++first;
    } else {
      break;
    }
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: %s [--timeout SECONDS] [--details] PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXErrors);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    // The figure is this program's only output: the program's own goes nowhere.
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
    execvp(argv[first], argv + first);
    std::perror(argv[first]);
    _exit(127);
  }
  const Clock::time_point deadline = start + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(timeoutSeconds));
  while (Clock::now() < deadline) {
    if (ProcessShowsFrame(display, pid)) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      std::printf("%.0f%s\n", ms, details ? Details(pid).c_str() : "");
      Stop(pid);
      XCloseDisplay(display);
      return 0;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "%s ended before showing a frame\n", argv[first]);
      XCloseDisplay(display);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::fprintf(stderr, "%s showed no frame within %.0f s\n", argv[first], timeoutSeconds);
  Stop(pid);
  XCloseDisplay(display);
  return 1;
}
