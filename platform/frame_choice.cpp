/*
 * Turns environment values and driver signs into the way frames are made. Cheap signs can settle
 * on pixman before any OpenGL is loaded; otherwise the renderer's names decide, and an explicit
 * request overrides either.
 */
#include "platform/frame_choice.h"

#include <strings.h>

#include <cstring>

#include "platform/renderer_check.h"

namespace kit {

FramesAsked FramesAskedFor(const char* value) {
  if (!value) return FramesAsked::Automatic;
  // Matching is case-sensitive, so "OpenGL" leaves the choice automatic.
  if (std::strcmp(value, "opengl") == 0) return FramesAsked::OpenGl;
  if (std::strcmp(value, "pixman") == 0) return FramesAsked::Pixman;
  return FramesAsked::Automatic;
}

bool MesaAlwaysSoftware(const char* value) {
  if (!value) return false;
  return std::strcmp(value, "1") == 0 || strcasecmp(value, "true") == 0 || strcasecmp(value, "y") == 0 ||
         strcasecmp(value, "yes") == 0;
}

bool SignsShowSoftware(const DriverSigns& signs) {
  // Checked first, so NVIDIA's GLX outweighs even LIBGL_ALWAYS_SOFTWARE.
  if (signs.nvidiaGlx) return false;
  return signs.alwaysSoftware || !signs.renderNode || (signs.x11 && !signs.directRendering);
}

FrameChoice ChooseFrames(FramesAsked asked, const DriverSigns& signs, const RendererNames* names) {
  if (!names) {
    // Asking for OpenGL skips this shortcut, and asking for pixman still makes a context where the
    // signs show no software.
    if (asked != FramesAsked::OpenGl && SignsShowSoftware(signs)) return {FrameChoice::Step::Pixman, false};
    return {FrameChoice::Step::AskRenderer, false};
  }
  const bool hardware = !IsSoftwareRenderer(names->vendor, names->renderer);
  FrameChoice::Step step = hardware ? FrameChoice::Step::OpenGl : FrameChoice::Step::Pixman;
  // The request overrides the step but not hardwareAccelerated: pixman asked on a hardware
  // renderer gives {Pixman, true}.
  if (asked == FramesAsked::OpenGl) step = FrameChoice::Step::OpenGl;
  if (asked == FramesAsked::Pixman) step = FrameChoice::Step::Pixman;
  return {step, hardware};
}

}  // namespace kit
