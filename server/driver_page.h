// The help page the launcher opens when the computer has no hardware
// accelerated OpenGL driver.
#pragma once

#include <string_view>

std::string_view DriverHelpPage();
