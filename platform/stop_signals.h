// SIGTERM and SIGINT as a request to end, seen by every loop of the programs.
#pragma once

namespace kit {

// Installs the handlers: from then on SIGTERM and SIGINT only mark the
// request (KitStopRequested); a second one ends the process at once, should
// some step ever fail to notice the first. A signal ignored when the program
// started stays ignored.
void CatchStopSignals();

}  // namespace kit
