/*
 * Lowercases the vendor and renderer strings and calls the renderer software when its name
 * contains any listed name, or when the vendor is exactly "microsoft corporation".
 */
#include "platform/renderer_check.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string Lowered(const char* text) {
  // A null string becomes empty, so a missing name matches nothing.
  std::string lowered = text ? text : "";
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

}  // namespace

bool IsSoftwareRenderer(const char* vendor, const char* renderer) {
  static constexpr const char* kSoftwareRendererNames[] = {
      "llvmpipe", "softpipe", "gdi generic", "software rasterizer", "swrast"};
  const std::string name = Lowered(renderer);
  for (const char* software : kSoftwareRendererNames)
    if (name.find(software) != std::string::npos) return true;
  return Lowered(vendor) == "microsoft corporation";
}
