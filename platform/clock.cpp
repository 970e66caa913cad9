#include <SDL.h>

#include <algorithm>

#include "platform/kit_internal.h"

namespace {

// While pumping, the wait looks at the window's events this often.
constexpr Uint32 kPumpIntervalMs = 5;

}  // namespace

uint32_t KClock::Milliseconds() { return SDL_GetTicks(); }

void KClock::Wait(uint32_t ms, bool pump) {
  if (!pump) {
    SDL_Delay(ms);
    return;
  }
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    kit::ProcessPendingEvents();
    // A program asked to end does not wait out its pauses.
    if (KitStopRequested()) return;
    const Uint32 elapsed = SDL_GetTicks() - start;
    if (elapsed >= ms) return;
    SDL_Delay(std::min<Uint32>(ms - elapsed, kPumpIntervalMs));
  }
}
