// SDL's virtual joystick made to look like a gamepad, so that SDL's
// game-controller layer maps it as one and the kit's gamepad code can be
// driven without a device.
#pragma once

#include <SDL.h>

#include <string>

class VirtualPad {
 public:
  VirtualPad() = default;
  ~VirtualPad() { PullOut(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Plugs the pad in: SDL announces it (device added) at the next pump of
  // events. Empty on success, otherwise SDL's error.
  std::string PlugIn();
  // Pulls it out (device removed at the next pump); true when it was in and
  // SDL let it go.
  bool PullOut();

  // The pad's new state, seen by SDL at the next pump of events.
  void SetButton(SDL_GameControllerButton button, bool down);
  void SetAxis(SDL_GameControllerAxis axis, int value);

  // SDL's id of the pad while it is in, -1 otherwise.
  SDL_JoystickID Id() const { return id_; }
  // Whether a game controller is open on the pad (the kit opens it when
  // told the pad was plugged in).
  bool OpenAsController() const { return id_ >= 0 && SDL_GameControllerFromInstanceID(id_) != nullptr; }

 private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};
