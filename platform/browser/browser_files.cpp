// KFiles in a page: no programs to start (the service is the page's own
// origin), web pages opened in the same tab, message boxes as the page's
// own dialog.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/browser/browser_page.h"
#include "platform/browser/page_address.h"
#include "platform/kit_internal.h"

bool KFiles::Open(const char* target, bool /*maximised*/) {
  // A new window or tab would be stopped by pop-up blockers, and the page
  // may talk to its own origin only: the page itself goes there.
  const std::string path = kit::PathOnPageOrigin(target ? target : "");
  if (path.empty()) {
    std::fprintf(stderr, "Nothing to open in a page: %s\n", target ? target : "");
    return false;
  }
  rotarix_open_page(path.c_str());
  return true;
}

void KFiles::MessageBox(const char* caption, const char* text) {
  const char* safeCaption = caption ? caption : "";
  const char* safeText = text ? text : "";
  std::fprintf(stderr, "%s: %s\n", safeCaption, safeText);
  rotarix_message_box(safeCaption, safeText);
  // What was pressed while the dialog was open was meant for it, as a desktop
  // message box takes the keys and clicks meant for it from the window.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
}

bool KFiles::StartDetached(const std::string& program, const std::vector<std::string>& /*arguments*/) {
  std::fprintf(stderr, "No programs are started in a page: %s\n", program.c_str());
  return false;
}
