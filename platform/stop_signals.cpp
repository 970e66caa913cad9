#include "platform/stop_signals.h"

#include <csignal>

#include "platform/kit.h"
#include "platform/kit_state.h"

namespace {

// The record is made before the handlers go in (KitStartUp), so finding it
// here makes nothing: the handler only sets the flag.
extern "C" void NoteStopSignal(int) { kit::State().stopRequested = 1; }

void Catch(int signalNumber) {
  // A signal the program was started ignoring stays ignored (a shell starts
  // its background jobs ignoring Ctrl+C), as it did under SDL's own handling.
  struct sigaction inherited {};
  if (sigaction(signalNumber, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART: the libraries' system calls carry on instead of failing
  // with EINTR; the loops see the flag within a few milliseconds anyway.
  // SA_RESETHAND: the next signal gets the default action and ends the
  // process at once.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

namespace kit {

void CatchStopSignals() {
  Catch(SIGTERM);
  Catch(SIGINT);
}

}  // namespace kit

bool KitStopRequested() { return kit::State().stopRequested != 0; }
