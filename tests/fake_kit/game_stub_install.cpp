/*
 * Writes the game's header-only stub installation once, on the first call, into a per-process
 * scratch folder, and returns that folder's path; the folder is removed when the scratch static is
 * destroyed at exit.
 */
#include "tests/fake_kit/game_stub_install.h"

#include "tests/fake_kit/stub_install.h"

namespace {

constexpr FakeKit::StubPicture Pictures[] = {
    {"gfx/back.jpg", 640, 490},   {"gfx/PTK.tga", 64, 48},     {"gfx/menu.jpg", 256, 256},
    {"gfx/select.jpg", 512, 512}, {"gfx/play2.tga", 512, 512}, {"gfx/logo.jpg", 640, 480},
    {"gfx/font2.jpg", 512, 512},  {"gfx/font.tga", 256, 128},  {"gfx/pointer.tga", 32, 32},
    {"gfx/Pointer2.tga", 32, 32}, {"gfx/Pointer_s.tga", 32, 32},
};

constexpr const char* Sounds[] = {
    "snd/Main.ogg", "snd/Select.ogg", "snd/theme.ogg", "snd/click.ogg",   "snd/over.ogg",
    "snd/spin.ogg", "snd/Clear.ogg",  "snd/Swirl.ogg", "snd/Levelup.ogg", "snd/Pop.wav",
    "snd/Set.wav",  "snd/Move.wav",
};

}  // namespace

const std::string& GameStubInstallDir() {
  static const FakeKit::ScratchFolder scratch("rotarix_game_tests_");
  // The lambda runs once, so later calls return the same path without writing the files again.
  static const std::string dir = [] {
    FakeKit::WriteStubInstall(scratch.path(), Pictures, Sounds);
    return scratch.path().string();
  }();
  return dir;
}
