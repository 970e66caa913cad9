// Which bottom of the frame to keep rendered: the run of draws at the bottom
// of the list that stays the same from frame to frame (the playing screen's
// background, panel and board backdrop under a turning board). Each back
// end keeps the run's pixels in a picture of its own (BottomRunCache for
// OpenGL, the second image of PixmanPresenter); an area to redraw then
// starts as a copy of them, and only the draws above the run are drawn
// again. Copying rendered pixels gives the very pixels of drawing them again.
#pragma once

#include <cstddef>

#include "platform/draw_list.h"

namespace kit {

class BottomRun {
 public:
  // The draws of a frame to render on top of the kept picture, from `from`
  // to `to`; the picture then holds the first `to` draws of the frame.
  struct Growth {
    std::size_t from = 0;
    std::size_t to = 0;
    bool Empty() const { return to <= from; }
  };

  // Forgets what the picture holds and what the last frames shared.
  void Reset();
  // Forgets what the picture holds.
  void Drop() { run_.clear(); }

  // How many draws at the bottom of `frame` the picture holds: 0, or all of
  // the kept run.
  std::size_t HeldOf(const DrawList& frame) const;
  // After `frame` followed `before`, changed in areas covering the given
  // share of a width x height screen: keeps the run of draws at the bottom
  // that the last frames shared, when it is stable and copying it saves
  // work. The caller renders the growth onto the picture.
  Growth Update(const DrawList& before, const DrawList& frame, double changedShare, int width, int height);

 private:
  DrawList run_;                // the draws the picture holds
  std::size_t lastShared_ = 0;  // how many bottom draws the previous frame shared with its own previous
};

}  // namespace kit
