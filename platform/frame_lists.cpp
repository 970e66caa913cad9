/*
 * Keeps a window's frames as lists of draw commands and rotates three lists at each Show: the one
 * being drawn, the one shown and the one shown before it.
 */
#include "platform/frame_lists.h"

#include <utility>

namespace kit {

namespace {

DrawList BlackScreen() {
  DrawCommand clear;
  clear.kind = DrawCommand::Kind::Clear;
  clear.colour[0] = clear.colour[1] = clear.colour[2] = 0;
  clear.colour[3] = 1;
  return {clear};
}

}  // namespace

void FrameLists::Reset() {
  drawing_.clear();
  drawingCoversScreen_ = false;
  // Black in both lists gives the first two frames drawn without a clear a complete frame to start
  // from.
  shown_ = BlackScreen();
  shownBefore_ = BlackScreen();
}

void FrameLists::Clear(const float colour[4]) {
  // Nothing drawn before a clear can show.
  drawing_.clear();
  drawingCoversScreen_ = true;
  DrawCommand clear;
  clear.kind = DrawCommand::Kind::Clear;
  for (int i = 0; i < 4; ++i) clear.colour[i] = colour[i];
  drawing_.push_back(std::move(clear));
}

void FrameLists::Draw(DrawCommand command, int width, int height) {
  // A command covering the screen hides everything before it, so earlier commands are dropped and
  // the older list is not needed beneath the frame.
  if (CoversScreen(command, width, height)) {
    drawing_.clear();
    drawingCoversScreen_ = true;
  }
  drawing_.push_back(std::move(command));
}

const DrawList& FrameLists::Show(int width, int height) {
  DrawList frame = drawingCoversScreen_ ? std::move(drawing_) : DrawnOver(shownBefore_, drawing_, width, height);
  // The oldest list's storage is kept for the next frame's draws.
  drawing_ = std::move(shownBefore_);
  drawing_.clear();
  drawingCoversScreen_ = false;
  shownBefore_ = std::move(shown_);
  shown_ = std::move(frame);
  // After the rotation this is the previous shown_, the list the window shows until the new frame
  // is presented.
  return shownBefore_;
}

void FrameLists::Release() {
  // Fresh lists rather than clear(), which would keep their storage.
  drawing_ = DrawList();
  shown_ = DrawList();
  shownBefore_ = DrawList();
  drawingCoversScreen_ = false;
}

}  // namespace kit
