// The calls into the page (page_kit.js). Those that wait suspend the program
// until the page answers, giving the browser its main thread meanwhile.
#pragma once

#include <cstddef>

extern "C" {

// Waits for the next animation frame at least shortestMs after the last.
void rotarix_wait_frame(unsigned shortestMs);
// GET of a path on the page's origin: the body (malloc'd, at most largest
// bytes, its length at *length), or null when no answer came in timeoutMs.
char* rotarix_fetch(const char* path, std::size_t largest, unsigned timeoutMs, std::size_t* length);
// A dialog with an OK button, in the page; returns once it is closed.
void rotarix_message_box(const char* caption, const char* text);
// Leaves for another page of the origin, in the same tab.
void rotarix_open_page(const char* path);
// The program has ended.
void rotarix_game_ended();
}
