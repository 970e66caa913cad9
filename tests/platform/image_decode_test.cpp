// Picture decoding: every TGA variant the games ship, JPEG, and damaged or
// missing files, which must fail with the kit's message texts and never crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "picture_files_support.h"
#include "platform/image_decode.h"

namespace {

TestPicture Decoded(const DecodedPicture& decoded) {
  TestPicture picture{decoded.width, decoded.height, {}};
  for (std::size_t i = 0; i + 3 < decoded.rgba.size(); i += 4)
    picture.pixels.push_back(Rgba{decoded.rgba[i], decoded.rgba[i + 1], decoded.rgba[i + 2], decoded.rgba[i + 3]});
  return picture;
}

struct TgaCase {
  const char* name;
  int bitsPerPixel;
  TgaRowOrder order;
  TgaCoding coding;
};

class TgaDecoding : public testing::TestWithParam<TgaCase> {};

TEST_P(TgaDecoding, GivesThePixelsTopRowFirst) {
  const TgaCase& tga = GetParam();
  // Runs of equal pixels in the middle row give the run-length coder both
  // kinds of packet.
  TestPicture picture = PatternPicture(5, 3, tga.bitsPerPixel == 32);
  for (int x = 1; x < 5; ++x) picture.pixels[5 + x] = picture.pixels[5];
  TempDirectory directory;
  const std::string path =
      directory.Write("picture.tga", EncodeTga(picture, tga.bitsPerPixel, tga.order, tga.coding));

  const DecodedPicture decoded = DecodePictureFile(path);

  ASSERT_TRUE(decoded.Ok()) << decoded.error;
  const TestPicture result = Decoded(decoded);
  EXPECT_EQ(result.width, 5);
  EXPECT_EQ(result.height, 3);
  // A 24-bit picture is opaque, whatever the pattern's alpha.
  EXPECT_EQ(result.pixels, picture.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TgaDecoding,
    testing::Values(TgaCase{"Plain24BottomUp", 24, TgaRowOrder::BottomUp, TgaCoding::Plain},
                    TgaCase{"Plain32BottomUp", 32, TgaRowOrder::BottomUp, TgaCoding::Plain},
                    TgaCase{"Plain32TopDown", 32, TgaRowOrder::TopDown, TgaCoding::Plain},
                    TgaCase{"RunLength24TopDown", 24, TgaRowOrder::TopDown, TgaCoding::RunLength},
                    TgaCase{"RunLength32BottomUp", 32, TgaRowOrder::BottomUp, TgaCoding::RunLength}),
    [](const testing::TestParamInfo<TgaCase>& info) { return std::string(info.param.name); });

TEST(JpegDecoding, IsOpaqueAndCloseToTheOriginal) {
  // Flat colour blocks survive JPEG's loss nearly unchanged.
  TestPicture picture{16, 16, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      picture.pixels.push_back(x < 8 ? Rgba{200, 30, 40, 255} : Rgba{20, 60, 220, 255});
  TempDirectory directory;
  const std::string path = directory.Write("picture.jpg", EncodeJpeg(picture));

  const DecodedPicture decoded = DecodePictureFile(path);

  ASSERT_TRUE(decoded.Ok()) << decoded.error;
  const TestPicture result = Decoded(decoded);
  ASSERT_EQ(result.width, 16);
  ASSERT_EQ(result.height, 16);
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{14, 14}}) {
    const Rgba expected = picture.At(x, y);
    const Rgba got = result.At(x, y);
    EXPECT_NEAR(got.r, expected.r, 8) << x << "," << y;
    EXPECT_NEAR(got.g, expected.g, 8) << x << "," << y;
    EXPECT_NEAR(got.b, expected.b, 8) << x << "," << y;
    EXPECT_EQ(got.a, 255);
  }
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

TEST(PictureDecodingFailures, GiveTheKitsMessageTexts) {
  const TestPicture picture = PatternPicture(40, 30, true);
  const auto plainTga = EncodeTga(picture, 32, TgaRowOrder::BottomUp, TgaCoding::Plain);
  const auto runLengthTga = EncodeTga(picture, 32, TgaRowOrder::BottomUp, TgaCoding::RunLength);
  const auto jpeg = EncodeJpeg(picture);
  // A repeat packet claiming more pixels than the picture has left.
  auto overlongPacket = EncodeTga(PatternPicture(2, 1, false), 24, TgaRowOrder::TopDown, TgaCoding::Plain);
  overlongPacket.resize(18);
  overlongPacket[2] = 10;
  for (std::uint8_t byte : {0xff, 1, 2, 3}) overlongPacket.push_back(byte);

  struct FailureCase {
    const char* what;
    std::string file;
    std::vector<std::uint8_t> bytes;
    const char* message;
  };
  const std::vector<FailureCase> cases = {
      {"empty TGA", "empty.tga", {}, kPictureFormatMessage},
      {"header only", "header.tga", Cut(plainTga, 18), kPictureFormatMessage},
      {"half the pixels", "half.tga", Cut(plainTga, plainTga.size() / 2), kPictureFormatMessage},
      {"half the packets", "half-rle.tga", Cut(runLengthTga, runLengthTga.size() / 2), kPictureFormatMessage},
      {"overlong run", "overlong.tga", overlongPacket, kPictureFormatMessage},
      {"16-bit TGA", "sixteen.tga", WithByte(plainTga, 16, 16), kPictureFormatMessage},
      {"colour-mapped TGA", "mapped.tga", WithByte(plainTga, 2, 1), kPictureFormatMessage},
      {"zero width", "zero.tga", WithByte(WithByte(plainTga, 12, 0), 13, 0), kPictureFormatMessage},
      {"huge size, tiny file", "huge.tga", Cut(WithByte(WithByte(runLengthTga, 13, 0x3f), 15, 0x3f), 40),
       kPictureFormatMessage},
      {"cut JPEG", "cut.jpg", Cut(jpeg, jpeg.size() / 2), kPictureFormatMessage},
      {"text as JPEG", "notes.jpg", {'h', 'e', 'l', 'l', 'o'}, kPictureFormatMessage},
      {"TGA named as JPEG", "picture.jpg", plainTga, kPictureFormatMessage},
  };
  TempDirectory directory;
  for (const FailureCase& failure : cases) {
    const DecodedPicture decoded = DecodePictureFile(directory.Write(failure.file, failure.bytes));
    EXPECT_EQ(decoded.error, failure.message) << failure.what;
    EXPECT_TRUE(decoded.rgba.empty()) << failure.what;
  }
  EXPECT_EQ(DecodePictureFile((directory.Path() / "missing.tga").string()).error, kPictureNotFoundMessage);
  EXPECT_EQ(DecodePictureFile((directory.Path() / "missing.jpg").string()).error, kPictureNotFoundMessage);
  EXPECT_EQ(DecodePictureFile(directory.Path().string() + "/").error, kPictureNotFoundMessage);
}

TEST(PictureDecodingFailures, SurviveRandomDamage) {
  // Random single bytes of a run-length TGA and of a JPEG overwritten (a
  // fixed seed, so a failure replays): refusing or decoding are both fine,
  // reading or writing out of bounds (the sanitizers watch) or a picture of
  // the wrong size are not.
  const TestPicture picture = PatternPicture(12, 9, true);
  const auto tga = EncodeTga(picture, 32, TgaRowOrder::BottomUp, TgaCoding::RunLength);
  const auto jpeg = EncodeJpeg(picture);
  std::srand(7);
  for (int round = 0; round < 400; ++round) {
    auto damagedTga = tga;
    damagedTga[static_cast<std::size_t>(std::rand()) % damagedTga.size()] = static_cast<std::uint8_t>(std::rand());
    const DecodedPicture fromTga = DecodeTga(damagedTga);
    if (fromTga.Ok()) {
      EXPECT_EQ(fromTga.rgba.size(), static_cast<std::size_t>(fromTga.width) * fromTga.height * 4);
    }
    auto damagedJpeg = jpeg;
    damagedJpeg[static_cast<std::size_t>(std::rand()) % damagedJpeg.size()] = static_cast<std::uint8_t>(std::rand());
    const DecodedPicture fromJpeg = DecodeJpeg(damagedJpeg);
    if (fromJpeg.Ok()) {
      EXPECT_EQ(fromJpeg.rgba.size(), static_cast<std::size_t>(fromJpeg.width) * fromJpeg.height * 4);
    }
  }
}

std::vector<std::uint8_t> JpegCorpusFile(const char* name) {
  const std::string path = std::string(ROTARIX_SOURCE_DIR) + "/tests/fuzz/corpus/jpeg/" + name;
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The offset of a JPEG's first segment with this marker (its 0xff byte).
std::size_t SegmentAt(const std::vector<std::uint8_t>& jpeg, std::uint8_t marker) {
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xff && jpeg[i + 1] == marker) return i;
  ADD_FAILURE() << "no marker " << int{marker};
  return 0;
}

TEST(JpegTables, EveryTableAFrameOrScanUsesMustBeDefined) {
  // stb_image_write's pictures define quantisation tables 0 and 1 and
  // Huffman tables 0 and 1 of each class; the scan names luma's 0/0.
  const auto jpeg = EncodeJpeg(PatternPicture(16, 16, false));
  const std::size_t scan = SegmentAt(jpeg, 0xda);
  const std::size_t frame = SegmentAt(jpeg, 0xc0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool decodes;
    int width;
  };
  const Case cases[] = {
      {"as written", jpeg, true, 16},
      {"scan names DC table 2", WithByte(jpeg, scan + 6, 0x20), false, 0},
      {"scan names AC table 3", WithByte(jpeg, scan + 6, 0x03), false, 0},
      {"frame names quantisation table 2", WithByte(jpeg, frame + 12, 2), false, 0},
      // 42 bytes: a frame and a scan, and no table at all.
      {"no tables", JpegCorpusFile("undefined_huffman_tables.jpg"), false, 0},
      // The first, DC-only, scan of a progressive picture names AC table 0,
      // which is defined only later, before the first AC scan.
      {"progressive", JpegCorpusFile("progressive.jpg"), true, 16},
      {"grey", JpegCorpusFile("grey.jpg"), true, 16},
      {"4:2:0", JpegCorpusFile("baseline_420.jpg"), true, 24},
  };
  for (const Case& c : cases) {
    const DecodedPicture decoded = DecodeJpeg(c.bytes);
    EXPECT_EQ(decoded.Ok(), c.decodes) << c.what;
    EXPECT_EQ(decoded.width, c.width) << c.what;
    if (!c.decodes) {
      EXPECT_EQ(decoded.error, kPictureFormatMessage) << c.what;
    }
  }
}

TEST(JpegDecoding, AScanWhoseDataEndsInsideABlockDecodesTheRestAsZeros) {
  // Well-formed tables, and compressed data that runs out right after a
  // 16-bit code asking for 15 more bits: the decoder's bit count went below
  // zero and its next refill shifted by 39 (the sanitizers stop the test).
  const DecodedPicture decoded = DecodeJpeg(JpegCorpusFile("scan_ends_inside_a_block.jpg"));
  ASSERT_TRUE(decoded.Ok()) << decoded.error;
  EXPECT_EQ(decoded.width, 8);
  EXPECT_EQ(decoded.height, 8);
}

TEST(PictureSizeLimit, IsFourThousandAndNinetySixPixelsASide) {
  // Checked before a pixel is stored: the 309-byte file claims 11532 x 6912
  // pixels, which once took 610 MB and a second to decode.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool tga;
    std::size_t pixels;  // 0: refused
  };
  const Case cases[] = {
      {"TGA 4096 wide", EncodeTga(PatternPicture(4096, 1, false), 24, TgaRowOrder::TopDown, TgaCoding::Plain), true,
       4096},
      {"TGA 4097 wide", EncodeTga(PatternPicture(4097, 1, false), 24, TgaRowOrder::TopDown, TgaCoding::Plain), true,
       0},
      {"TGA 4097 high", EncodeTga(PatternPicture(1, 4097, true), 32, TgaRowOrder::BottomUp, TgaCoding::RunLength),
       true, 0},
      {"JPEG 8 x 4096", EncodeJpeg(PatternPicture(8, 4096, false)), false, 8 * 4096},
      {"JPEG 4097 x 8", EncodeJpeg(PatternPicture(4097, 8, false)), false, 0},
      {"JPEG claiming 11532 x 6912", JpegCorpusFile("claims_11532_by_6912.jpg"), false, 0},
  };
  for (const Case& c : cases) {
    const DecodedPicture decoded = c.tga ? DecodeTga(c.bytes) : DecodeJpeg(c.bytes);
    EXPECT_EQ(decoded.Ok(), c.pixels > 0) << c.what;
    EXPECT_EQ(decoded.rgba.size(), c.pixels * 4) << c.what;
  }
}

}  // namespace
