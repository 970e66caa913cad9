#include "platform/stop_signals.h"

#include <csignal>

#include "platform/kit.h"

namespace {

// Written by the handler, read by the loops: the one thing a handler may
// safely do is set a flag of this type.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void NoteStopSignal(int) { stopRequested = 1; }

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

bool KitStopRequested() { return stopRequested != 0; }
