/*
 * Holds a fixed HTML help page that is built into the program and hands out a view of it; nothing
 * is built or read at run time.
 */
#include "server/driver_page.h"

namespace {

// A raw string literal, so the quotes in the HTML need no escaping. Its static storage keeps the
// view returned below valid for the whole run. The page needs no other files because its style is
// inline. It shows how to check whether the renderer is software, lists the packages to install
// for each kind of graphics card, and covers virtual machines, remote sessions and the device
// groups a user must belong to.
constexpr std::string_view Page = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Rotarix: installing a video driver</title>
<style>
  body { margin: 0; font-family: "DejaVu Sans", Verdana, sans-serif; background: #eef2f7; color: #1d2433; }
  article { max-width: 760px; margin: 32px auto; background: #fff; border-radius: 10px; padding: 8px 32px 24px;
            box-shadow: 0 4px 14px rgba(0,0,0,.15); line-height: 1.5; }
  h1 { color: #2d4f7c; }
  h2 { font-size: 18px; margin-top: 26px; }
  code, pre { background: #f2f4f7; border-radius: 4px; font-size: 13px; }
  code { padding: 1px 4px; }
  pre { padding: 10px 12px; overflow-x: auto; }
</style>
</head>
<body>
<article>
<h1>Your computer needs a 3D video driver</h1>
<p>Rotarix draws with OpenGL and needs a hardware-accelerated driver for your graphics card.
The launcher found only a software renderer, which is too slow for smooth play.
You can still play, but installing the right driver makes the game (and your desktop) much faster.</p>

<h2>1. See what you have now</h2>
<pre>glxinfo -B | grep -E "OpenGL renderer|direct rendering"</pre>
<p>(On Debian and Ubuntu, <code>glxinfo</code> is in the <code>mesa-utils</code> package.)
A renderer named <code>llvmpipe</code> or <code>softpipe</code>, or "direct rendering: No", means software rendering.</p>

<h2>2. Intel and AMD graphics: Mesa</h2>
<p>The open-source Mesa drivers support these cards out of the box. Make sure they are installed and up to date:</p>
<pre>Debian / Ubuntu:  sudo apt install libgl1-mesa-dri libglx-mesa0 mesa-utils
Fedora:           sudo dnf install mesa-dri-drivers mesa-libGL
Arch:             sudo pacman -S mesa</pre>
<p>For AMD cards also install the firmware (<code>firmware-amd-graphics</code> on Debian, <code>linux-firmware</code> elsewhere), then restart the computer.</p>

<h2>3. NVIDIA graphics</h2>
<p>Install NVIDIA's own driver from your distribution (Debian: <code>sudo apt install nvidia-driver</code> from the
<em>non-free</em> section; Ubuntu: <code>sudo ubuntu-drivers install</code>; Fedora: the RPM Fusion
<code>akmod-nvidia</code> package), then restart. The open-source <code>nouveau</code> driver from Mesa also works on many older cards.</p>

<h2>4. Virtual machines and remote desktops</h2>
<p>Enable 3D acceleration in the virtual machine's display settings and install its guest additions.
Over a remote connection, OpenGL often falls back to software; play on the computer itself for the best results.</p>

<h2>Still stuck?</h2>
<p>Make sure your user may use the graphics device (membership of the <code>video</code> and <code>render</code> groups)
and that you are not running the game inside a session without a graphics card. Then start the launcher again.</p>
</article>
</body>
</html>
)";

}  // namespace

// The view points into the literal itself, so callers may keep it for as long as they like without
// copying. Its length runs to the closing html tag and the newline after it.
std::string_view DriverHelpPage() { return Page; }
