#include "platform/curl_library.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/kit_state.h"

namespace {

// The versioned names of the library, OpenSSL build first; both builds have
// the same calls.
constexpr const char* kLibraryNames[] = {"libcurl.so.4", "libcurl-gnutls.so.4"};

kit::CurlState& Loaded() { return kit::State().curl; }

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

bool Load(kit::CurlState& loaded) {
  void* library = nullptr;
  for (const char* name : kLibraryNames)
    if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  if (!library) {
    std::fprintf(stderr, "No web requests: libcurl is not installed (%s)\n", dlerror());
    return false;
  }
  CURLcode (*globalInit)(long) = nullptr;
  kit::CurlCalls& calls = loaded.calls;
  const bool complete = Find(library, "curl_global_init", globalInit) &&
                        Find(library, "curl_global_cleanup", loaded.globalCleanup) &&
                        Find(library, "curl_easy_init", calls.easyInit) &&
                        Find(library, "curl_easy_setopt", calls.easySetopt) &&
                        Find(library, "curl_easy_perform", calls.easyPerform) &&
                        Find(library, "curl_easy_cleanup", calls.easyCleanup);
  // The library stays loaded for the rest of the run: unloading libraries
  // that start threads or register exit handlers is not safe.
  if (!complete || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    std::fprintf(stderr, "No web requests: libcurl could not be started\n");
    return false;
  }
  return true;
}

}  // namespace

namespace kit {

const CurlCalls* Curl() {
  CurlState& loaded = Loaded();
  if (!loaded.tried) {
    loaded.tried = true;
    loaded.started = Load(loaded);
  }
  return loaded.started ? &loaded.calls : nullptr;
}

void StopCurl() {
  CurlState& loaded = Loaded();
  if (loaded.started) loaded.globalCleanup();
  // A later request (after a new start-up) loads and starts it again.
  loaded = CurlState{};
}

}  // namespace kit
