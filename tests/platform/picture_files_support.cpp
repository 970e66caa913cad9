/*
 * Builds the test inputs for the picture tests. It makes a pattern picture, TGA bytes laid out by
 * hand (an 18-byte header, then plain or run-length rows) and JPEG bytes that stb_image_write
 * streams into a vector. It also makes a temporary directory to write them into, which is deleted
 * with its contents when the object goes.
 */
#include "picture_files_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

TestPicture PatternPicture(int width, int height, bool varyAlpha) {
  TestPicture picture{width, height, {}};
  // Pixels go in row by row, top row first, matching TestPicture::At. Each channel wraps modulo
  // 256. For x = 1, y = 2 this gives r 13, g 27, b 79, and a 63 with varyAlpha, else 255.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.pixels.push_back(Rgba{static_cast<std::uint8_t>(x * 7 + y * 3),
                                    static_cast<std::uint8_t>(y * 11 + 5),
                                    static_cast<std::uint8_t>((x ^ y) * 13 + 40),
                                    static_cast<std::uint8_t>(varyAlpha ? (x * 29 + y * 17) & 0xff : 255)});
  return picture;
}

namespace {

// TGA stores blue, green, red, and adds alpha only at 32 bits.
void AppendPixel(std::vector<std::uint8_t>& out, const Rgba& pixel, int bitsPerPixel) {
  out.push_back(pixel.b);
  out.push_back(pixel.g);
  out.push_back(pixel.r);
  if (bitsPerPixel == 32) out.push_back(pixel.a);
}

// Run-length packets: runs of equal pixels as repeat packets, the rest as
// literal packets, each at most 128 pixels and never across a row end.
void AppendRunLengthRow(std::vector<std::uint8_t>& out, const std::vector<Rgba>& row, int bitsPerPixel) {
  std::size_t at = 0;
  while (at < row.size()) {
    std::size_t run = 1;
    while (at + run < row.size() && run < 128 && row[at + run] == row[at]) ++run;
    // A repeat packet has its high bit set, the count minus one below it, then one pixel: three
    // equal pixels give 0x82.
    if (run > 1) {
      out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
      AppendPixel(out, row[at], bitsPerPixel);
      at += run;
      continue;
    }
    std::size_t literal = 1;
    // A literal stops before a pixel that equals its successor, so that pair can open a repeat
    // packet. Row A B C C gives a literal of A and B, then a repeat of C.
    while (at + literal < row.size() && literal < 128 &&
           !(at + literal + 1 < row.size() && row[at + literal] == row[at + literal + 1]))
      ++literal;
    out.push_back(static_cast<std::uint8_t>(literal - 1));
    for (std::size_t i = 0; i < literal; ++i) AppendPixel(out, row[at + i], bitsPerPixel);
    at += literal;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeTga(const TestPicture& picture, int bitsPerPixel, TgaRowOrder order,
                                    TgaCoding coding) {
  std::vector<std::uint8_t> out(18, 0);
  // Image type 2 is uncompressed true-colour and 10 is its run-length form. Width and height
  // follow little-endian.
  out[2] = coding == TgaCoding::Plain ? 2 : 10;
  out[12] = static_cast<std::uint8_t>(picture.width & 0xff);
  out[13] = static_cast<std::uint8_t>(picture.width >> 8);
  out[14] = static_cast<std::uint8_t>(picture.height & 0xff);
  out[15] = static_cast<std::uint8_t>(picture.height >> 8);
  out[16] = static_cast<std::uint8_t>(bitsPerPixel);
  // Bit 0x20 marks the top row as first. Without it rows are read bottom-up, so the loop writes
  // them in reverse.
  out[17] = static_cast<std::uint8_t>((bitsPerPixel == 32 ? 8 : 0) | (order == TgaRowOrder::TopDown ? 0x20 : 0));
  for (int i = 0; i < picture.height; ++i) {
    const int y = order == TgaRowOrder::TopDown ? i : picture.height - 1 - i;
    const auto rowStart = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
    const std::vector<Rgba> row(rowStart, rowStart + picture.width);
    if (coding == TgaCoding::RunLength) {
      AppendRunLengthRow(out, row, bitsPerPixel);
    } else {
      for (const Rgba& pixel : row) AppendPixel(out, pixel, bitsPerPixel);
    }
  }
  return out;
}

std::vector<std::uint8_t> EncodeJpeg(const TestPicture& picture) {
  std::vector<std::uint8_t> rgb;
  for (const Rgba& pixel : picture.pixels) {
    rgb.push_back(pixel.r);
    rgb.push_back(pixel.g);
    rgb.push_back(pixel.b);
  }
  std::vector<std::uint8_t> out;
  // The callback appends each encoded piece to the vector passed as context. The image has three
  // channels at quality 100.
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, picture.width, picture.height, 3, rgb.data(), 100);
  return out;
}

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rotarix-kit-XXXXXX").string();
  // mkdtemp replaces the Xs in place and creates the directory.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // Errors are ignored so the destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDirectory::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  const std::filesystem::path file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return file.string();
}
