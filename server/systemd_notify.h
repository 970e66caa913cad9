// Telling systemd how the service is doing (the sd_notify protocol, which
// is one datagram on a Unix socket whose address systemd puts into
// NOTIFY_SOCKET): a unit of Type=notify is started once the server says
// READY=1, after it listens, and STOPPING=1 says it has begun to stop.
// Outside systemd (no NOTIFY_SOCKET) nothing is sent.
#pragma once

#include <string>
#include <string_view>

// Sends the state lines ("READY=1\nSTATUS=…") to the socket named as
// NOTIFY_SOCKET names it: a path, or "@name" for an abstract socket. True
// when sent; false, with the reason, when the socket cannot be reached or
// the address is not one.
bool NotifyServiceManager(std::string_view socketAddress, std::string_view state, std::string& error);

// The same to the socket in NOTIFY_SOCKET; true, doing nothing, when it is
// not set.
bool NotifySystemd(std::string_view state, std::string& error);
