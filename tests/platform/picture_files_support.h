// Small picture files made by the tests themselves: TGA bytes written by
// hand, JPEG through stb_image_write, all in a fresh temporary directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

// A picture as rows of pixels, the top row first.
struct TestPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;

  Rgba At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A width x height picture whose every pixel differs from its neighbours.
TestPicture PatternPicture(int width, int height, bool varyAlpha);

enum class TgaRowOrder { BottomUp, TopDown };
enum class TgaCoding { Plain, RunLength };

std::vector<std::uint8_t> EncodeTga(const TestPicture& picture, int bitsPerPixel, TgaRowOrder order,
                                    TgaCoding coding);
std::vector<std::uint8_t> EncodeJpeg(const TestPicture& picture);

// A temporary directory removed again at the end of the test.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

 private:
  std::filesystem::path path_;
};
