/*
 * Turns SDL game-controller events into the kit's key input. HandleControllerEvent sends each
 * event to one handler. Those handlers open or close gamepads in the kit's shared state, and they
 * report a key press each time a mapped button or the left stick newly goes down. ControllerHolds
 * later answers from the held buttons and stick directions stored on each open controller. Find
 * looks controllers up by joystick instance id.
 */
#include "platform/game_controllers.h"

#include <SDL.h>

#include <vector>

#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace {

using kit::OpenController;

// The gamepads open now (kit::GamepadState).
std::vector<OpenController>& Controllers() { return kit::State().gamepads.open; }

// Buttons with no key return -1, and OnButton then drops the event.
int KeyIdOfButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyId::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyId::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyId::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyId::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return KeyId::Enter;
    case SDL_CONTROLLER_BUTTON_B:
      return KeyId::PadBack;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return KeyId::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return KeyId::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_START:
      return KeyId::PadStart;
    default:
      return -1;
  }
}

OpenController* Find(SDL_JoystickID id) {
  for (OpenController& open : Controllers())
    if (open.id == id) return &open;
  return nullptr;
}

// SDL opens by device index but reports everything after that by instance id, so the instance id
// is what gets stored and looked up.
void Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // Already open (a device found at start-up can be announced twice):
  // SDL counts the opens, so this one is given back.
  if (Find(id)) {
    SDL_GameControllerClose(controller);
    return;
  }
  OpenController open;
  open.controller = controller;
  open.id = id;
  Controllers().push_back(open);
}

// Its held buttons and stick go with it: nothing stays held.
void Close(SDL_JoystickID id) {
  std::vector<OpenController>& controllers = Controllers();
  for (auto it = controllers.begin(); it != controllers.end(); ++it) {
    if (it->id != id) continue;
    SDL_GameControllerClose(it->controller);
    // Returns straight after the erase, because the iterator is no longer valid once its element
    // is gone.
    controllers.erase(it);
    return;
  }
}

void OnButton(const SDL_ControllerButtonEvent& event) {
  OpenController* open = Find(event.which);
  const int keyId = KeyIdOfButton(event.button);
  if (!open || keyId < 0) return;
  const bool down = event.state == SDL_PRESSED;
  // Only a change from up to down reports a press, so a repeated down event for a held button does
  // not press the key again.
  if (down && !open->buttonsHeld[keyId]) kit::NoteKeyPress(keyId);
  open->buttonsHeld[keyId] = down;
}

// Moves one axis of the stick; a new push is a press of its arrow key.
void Steer(int& direction, int axisValue, int negativeKey, int positiveKey) {
  // Example: direction 0 and value 20000 gives 1, which presses positiveKey. Then 12000 keeps 1
  // with no new press, and 5000 gives 0.
  const int next = StickDirection(direction, axisValue);
  if (next != direction && next != 0) kit::NoteKeyPress(next < 0 ? negativeKey : positiveKey);
  direction = next;
}

void OnAxis(const SDL_ControllerAxisEvent& event) {
  OpenController* open = Find(event.which);
  if (!open) return;
  // SDL's y axis grows downwards, as the screen's does.
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) Steer(open->stickX, event.value, KeyId::Left, KeyId::Right);
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) Steer(open->stickY, event.value, KeyId::Up, KeyId::Down);
}

bool StickHolds(const OpenController& open, int keyId) {
  switch (keyId) {
    case KeyId::Left:
      return open.stickX < 0;
    case KeyId::Right:
      return open.stickX > 0;
    case KeyId::Up:
      return open.stickY < 0;
    case KeyId::Down:
      return open.stickY > 0;
    default:
      return false;
  }
}

}  // namespace

// Hysteresis: with previous 0, a value of 12000 gives 0, but with previous 1 the same value keeps
// 1.
int StickDirection(int previous, int axisValue) {
  if (axisValue >= StickPushed) return 1;
  if (axisValue <= -StickPushed) return -1;
  if (previous > 0 && axisValue > StickCentred) return previous;
  if (previous < 0 && axisValue < -StickCentred) return previous;
  return 0;
}

namespace kit {

void HandleControllerEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, `which` is a device index. For a removed one it is an instance id,
      // which is what Close matches on.
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      OnButton(event.cbutton);
      break;
    case SDL_CONTROLLERAXISMOTION:
      OnAxis(event.caxis);
      break;
    default:
      break;
  }
}

bool ControllerHolds(int keyId) {
  // Bounds the id before it indexes buttonsHeld.
  if (keyId < 0 || keyId > KeyId::Last) return false;
  for (const OpenController& open : Controllers())
    if (open.buttonsHeld[keyId] || StickHolds(open, keyId)) return true;
  return false;
}

void CloseControllers() {
  // Closes every handle before the list is emptied, since clearing alone would not give SDL's
  // opens back.
  for (OpenController& open : Controllers()) SDL_GameControllerClose(open.controller);
  Controllers().clear();
}

}  // namespace kit
