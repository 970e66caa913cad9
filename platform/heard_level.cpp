#include <algorithm>

#include "platform/kit.h"

namespace {

// The loudest level the kit plays at.
constexpr int kTopLevel = 99;

}  // namespace

int HeardLevel(int volume, int globalVolume) {
  return std::min(volume * globalVolume / 100, kTopLevel);
}
