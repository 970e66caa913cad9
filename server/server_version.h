// The score server's version, as the build names it (the project's).
#pragma once

#include <string_view>

std::string_view ServerVersion();
