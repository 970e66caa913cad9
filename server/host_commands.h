// The commands a host runs on the database, besides serving it: list the
// tables with each result's id, time and client; remove results by id,
// by client or since a time; keep the block list; back the database up.
// They work while a server serves the same database, which takes their
// changes up within about a second (the next refresh of its snapshot).
#pragma once

#include <cstdint>
#include <cstdio>

#include "server/server_options.h"
#include "server/store/score_store.h"

inline constexpr int CommandDone = 0;
inline constexpr int CommandFailed = 1;   // the database failed, or nothing was as asked
inline constexpr int CommandMisused = 2;  // bad arguments

// Runs options.command (anything but Serve) on the store at the time `now`
// (seconds since 1970): what it did goes to out, trouble to err. The exit
// code.
int RunHostCommand(const ServerOptions& options, ScoreStore& store, std::int64_t now, std::FILE* out,
                   std::FILE* err);
