// Which way the kit makes its frames: with OpenGL where a real driver draws
// them, with pixman on the processor where OpenGL would only be a software
// renderer. Software is told apart before any OpenGL is loaded where cheap
// signs show it (loading Mesa's software renderer costs more than a frame:
// libLLVM alone takes a tenth of a second to load); elsewhere an OpenGL
// context is made and its renderer's names decide.
#pragma once

namespace kit {

// What was asked for in ROTARIX_FRAMES: "opengl" or "pixman" (for tests,
// benchmarks and players whose drivers the signs misjudge); anything else
// leaves the choice to the kit.
enum class FramesAsked { Automatic, OpenGl, Pixman };
FramesAsked FramesAskedFor(const char* value);

// Whether a value of LIBGL_ALWAYS_SOFTWARE makes Mesa draw in software, as
// Mesa reads it: "1", "true", "y" or "yes" (letters in either case).
bool MesaAlwaysSoftware(const char* value);

// What the system shows of its OpenGL driver without loading it.
struct DriverSigns {
  bool x11 = false;              // the windows go to an X server
  bool directRendering = false;  // ...which offers DRI3 or DRI2 (Mesa's ways to a GPU)
  bool nvidiaGlx = false;        // ...or NVIDIA's own GLX, which needs neither
  bool renderNode = false;       // a GPU render node under /dev/dri
  bool alwaysSoftware = false;   // LIBGL_ALWAYS_SOFTWARE asks Mesa for software
};

// True when the signs alone show that OpenGL would draw on the processor:
// Mesa asked for software, no render node, or an X server that offers Mesa
// no way to a GPU. NVIDIA's driver uses none of Mesa's ways, so beside its
// GLX only the renderer's names can tell.
bool SignsShowSoftware(const DriverSigns& signs);

// The OpenGL renderer's names (GL_VENDOR, GL_RENDERER), once read.
struct RendererNames {
  const char* vendor = nullptr;
  const char* renderer = nullptr;
};

struct FrameChoice {
  enum class Step {
    AskRenderer,  // make an OpenGL context, read its names and choose again
    OpenGl,
    Pixman,
  };
  Step step = Step::AskRenderer;
  // KDisplay::IsHardwareAccelerated: what the renderer's names say, or
  // false where the signs show software.
  bool hardwareAccelerated = false;
};

// The choice from what was asked, the signs and, once known, the renderer's
// names (null before an OpenGL context was made).
FrameChoice ChooseFrames(FramesAsked asked, const DriverSigns& signs, const RendererNames* names);

// The signs of this system; the video subsystem must be started. About a
// millisecond on an X server (a connection of its own and three questions),
// and nothing of OpenGL is loaded. The desktop's (driver_signs.cpp).
DriverSigns ReadDriverSigns();
// The same, read once for the run (the kit's state keeps them).
const DriverSigns& Signs();

}  // namespace kit
