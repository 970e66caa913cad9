// The page shown when OpenGL only runs on a software renderer: it offers the
// driver download page or lets the player go on regardless.
#pragma once

#include <string>

class KDisplay;

// http://<DriverPageHost>/download.php?name=nodriver
std::string DriverPageAddress();

// Shows "gfx\page1.jpg" in the 640 x 480 probe window and waits for a press
// (or the window's closing). A press on the download button opens the driver
// page in the browser and returns true: the launcher must end. Anywhere else
// returns false and the launcher goes on. From the keyboard (or a gamepad),
// the arrows and Tab / Shift+Tab light one of the page's two buttons with a
// frame, and Enter or Space presses the lit one as a click would.
bool ShowNoDriverPage(KDisplay& display);
