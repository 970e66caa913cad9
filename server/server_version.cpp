#include "server/server_version.h"

// ROTARIX_SERVER_VERSION comes from the build (server/CMakeLists.txt).
std::string_view ServerVersion() { return ROTARIX_SERVER_VERSION; }
