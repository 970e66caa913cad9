// Telling a software OpenGL renderer from a graphics card by its names.
#pragma once

// True for the renderers that draw on the processor: Mesa's llvmpipe,
// softpipe and swrast, and the generic renderer of older desktops.
bool IsSoftwareRenderer(const char* vendor, const char* renderer);
