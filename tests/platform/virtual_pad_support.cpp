#include "tests/platform/virtual_pad_support.h"

std::string VirtualPad::PlugIn() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  // A game-controller type with the standard count of axes and buttons:
  // SDL then maps it as a standard gamepad (button n is SDL's button n).
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Rotarix test pad";
  const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
  if (deviceIndex < 0) return SDL_GetError();
  // Opened by the test too, to set its buttons and axes.
  joystick_ = SDL_JoystickOpen(deviceIndex);
  if (!joystick_) return SDL_GetError();
  id_ = SDL_JoystickInstanceID(joystick_);
  return "";
}

bool VirtualPad::PullOut() {
  if (joystick_) SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  // Device indexes move when other pads come and go; the id stays.
  int index = 0;
  while (id_ >= 0 && index < SDL_NumJoysticks() && SDL_JoystickGetDeviceInstanceID(index) != id_) ++index;
  const bool detached = id_ >= 0 && index < SDL_NumJoysticks() && SDL_JoystickDetachVirtual(index) == 0;
  id_ = -1;
  return detached;
}

void VirtualPad::SetButton(SDL_GameControllerButton button, bool down) {
  SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::SetAxis(SDL_GameControllerAxis axis, int value) {
  SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
}
