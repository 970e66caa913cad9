// The process's peak resident memory, measured over one stretch of work.
#pragma once

// Starts a new measurement: the peak drops to what is resident now.
void ResetPeakMemory();
// The peak resident memory since the last reset (or the start), in MB.
long PeakMemoryMegabytes();
