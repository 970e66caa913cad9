// Ends a server that nobody has asked anything for a while: a server started
// on the player's own computer for one game should not stay forever. The
// HTTP layer notes when the last request came (HttpServer::LastRequestAt);
// the thread that waits for stop signals looks at it every second.
#pragma once

#include <chrono>

// Whether idleLimit has passed since lastRequest at the time now. A limit
// of zero never passes; nor does a lastRequest later than now (noted by
// another thread just after now was read).
bool IdleTooLong(std::chrono::steady_clock::time_point lastRequest, std::chrono::steady_clock::time_point now,
                 std::chrono::seconds idleLimit);
