// The game's stub installation for tests: every picture and sound the game
// loads, as headers only (see stub_install.h), in a folder made on first use
// and removed when the test program ends.
#pragma once

#include <string>

const std::string& GameStubInstallDir();
