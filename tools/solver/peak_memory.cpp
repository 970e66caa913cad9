#include "tools/solver/peak_memory.h"

#include <fstream>
#include <string>

// Linux keeps the peak as VmHWM in /proc/self/status; writing 5 to
// /proc/self/clear_refs sets it back to the current resident size.
void ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

long PeakMemoryMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "VmHWM:") {
      long kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024;
    }
  return -1;
}
