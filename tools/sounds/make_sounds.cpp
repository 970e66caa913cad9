// Synthesises every sound of the installation into the given directory.
// Usage: make_sounds <snd directory>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/sounds/sound_catalogue.h"

namespace {

// Writes the catalogue's files, several at a time: the three pieces of music
// take nearly all of the time and are independent of each other.
bool WriteAll(const std::string& directory) {
  // The pieces of music first, so the short effects fill in around them.
  std::vector<const sounds::SoundFile*> files;
  for (const sounds::SoundFile& file : sounds::SoundCatalogue()) {
    if (file.makeSong) files.push_back(&file);
  }
  for (const sounds::SoundFile& file : sounds::SoundCatalogue()) {
    if (!file.makeSong) files.push_back(&file);
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex reporting;
  auto work = [&] {
    for (std::size_t i = next++; i < files.size() && !failed; i = next++) {
      std::string error;
      bool written = false;
      try {
        written = sounds::WriteSoundFile(*files[i], directory, error);
      } catch (const std::exception& failure) {
        error = files[i]->name + ": " + failure.what();
      }
      if (!written) {
        failed = true;
        const std::lock_guard<std::mutex> lock(reporting);
        std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
      }
    }
  };
  const unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds <output directory>\n");
    return 2;
  }
  const std::string directory = argv[1];
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) {
    std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", directory.c_str(), error.message().c_str());
    return 1;
  }
  return WriteAll(directory) ? 0 : 1;
}
