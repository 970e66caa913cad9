// A database file in a fresh temporary folder, removed with the folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Owns one temporary folder for the object's life, and copying is deleted so two objects never
// remove the same folder.
class TempDatabase {
 public:
  TempDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rotarix-server-test.XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder; on failure folder_ stays empty,
    // and the destructor removes nothing.
    if (mkdtemp(pattern.data())) folder_ = pattern;
  }
  ~TempDatabase() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;

  // This only names the file; whoever opens the path creates it.
  std::string Path() const { return (folder_ / "scores.db").string(); }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};
