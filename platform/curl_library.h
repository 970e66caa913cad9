// libcurl, loaded when the first web request is made rather than when the
// program starts: it brings about thirty libraries of its own, and most runs
// never ask the score service anything.
#pragma once

#include <curl/curl.h>

namespace kit {

// The few libcurl calls the kit makes.
struct CurlCalls {
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyPerform)(CURL*) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
};

// Loads and starts libcurl on the first call. Null when it is not installed
// (or lacks a call): the computer then behaves as if it were offline.
const CurlCalls* Curl();

// Ends libcurl's global state if it was ever started.
void StopCurl();

}  // namespace kit
