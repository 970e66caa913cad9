// Start-up time of a windowed program: from exec to the first frame it shows.
// Starts the program, then looks at the X screen every millisecond or two
// until a viewable top-level window of that process shows a pixel that is
// not black. The screen's root must be black (Xvfb -br) and the program's
// first frame must not be all black, which holds for the game (its logo
// fades in over white) and for ordinary desktop programs. Prints the
// milliseconds and stops the program.
//
//   first_frame [--timeout SECONDS] PROGRAM [ARGUMENTS...]
//
// Exit code 0 with the figure on stdout, 1 when no frame came in time or the
// program ended first.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
    timeoutSeconds = std::atof(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: %s [--timeout SECONDS] PROGRAM [ARGUMENTS...]\n", argv[0]);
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
      std::printf("%.0f\n", ms);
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
