/*
 * Compresses small pictures in memory, reads them back through CJpeg and compares the colours
 * within a margin, since JPEG is lossy. Most tests go through LoadDib or LoadDibFromMemory and
 * then look at the CDib that GetDib gives; the CMYK test asks for plain RGB bytes instead. The
 * failure test loads a good picture first, then feeds in bad data and checks that the picture
 * stays and that the error is put down to the right source.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/jpeg_reader.h"
#include "tests/support/jpeg_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// 5 x 3: a red top row over two blue rows.
Bytes RedOverBlue() {
  Bytes pixels;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(y == 0 ? 255 : 0), 0,
                                   static_cast<std::uint8_t>(y == 0 ? 0 : 255)});
    }
  }
  return CompressJpeg(5, 3, 3, pixels);
}

// The caller removes the file; the name is used as it is in the shared temporary directory, so
// each test needs its own.
std::string WriteTemp(const Bytes& bytes, const std::string& name) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

void ExpectNear(const std::uint8_t* pixel, int blue, int green, int red) {
  EXPECT_NEAR(pixel[0], blue, 8);
  EXPECT_NEAR(pixel[1], green, 8);
  EXPECT_NEAR(pixel[2], red, 8);
}

TEST(JpegReader, ColourFileBecomesBottomUpBgrRows) {
  const std::string path = WriteTemp(RedOverBlue(), "kovra_jpeg_colour.jpg");
  CJpeg jpeg;
  ASSERT_TRUE(jpeg.LoadDib(path)) << jpeg.GetErrorText();
  // The picture has to be complete in memory by now, as the checks below run with the file gone.
  std::filesystem::remove(path);
  const CDib& dib = *jpeg.GetDib();
  int bit_count = 0;
  int stride = 0;
  const std::uint8_t* rows = dib.GetBits(&bit_count, &stride);
  EXPECT_EQ(bit_count, 24);
  // Five pixels take 15 bytes, padded to 16. The rows are bottom-up, so the red top row is row 2,
  // and byte 15 checked at the end is the padding of the bottom one.
  EXPECT_EQ(stride, 16);
  EXPECT_EQ(dib.GetWidth(), 5);
  EXPECT_EQ(dib.GetHeight(), 3);
  for (int x = 0; x < 5; ++x) {
    ExpectNear(rows + 2 * stride + 3 * x, 0, 0, 255);
    ExpectNear(rows + 3 * x, 255, 0, 0);
  }
  EXPECT_EQ(rows[15], 0);
}

TEST(JpegReader, GreyscaleGivesEqualChannels) {
  Bytes grey;
  // The largest value is 27 x 9 = 243, so the ramp fits a byte without wrapping.
  for (int i = 0; i < 7 * 4; ++i) grey.push_back(static_cast<std::uint8_t>(i * 9));
  const Bytes file = CompressJpeg(7, 4, 1, grey);
  CJpeg jpeg;
  ASSERT_TRUE(jpeg.LoadDibFromMemory(file.data(), file.size())) << jpeg.GetErrorText();
  int bit_count = 0;
  int stride = 0;
  const std::uint8_t* rows = jpeg.GetDib()->GetBits(&bit_count, &stride);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 7; ++x) {
      const std::uint8_t* p = rows + y * stride + 3 * x;
      EXPECT_EQ(p[0], p[1]);
      EXPECT_EQ(p[1], p[2]);
    }
  }
}

// Print-ready pictures come as CMYK, which editors store with the Adobe
// marker and inverted inks, often turned into YCCK: they read in their
// colours, not as a black picture.
TEST(JpegReader, CmykAndYcckPicturesGiveTheirColours) {
  // Inverted inks (255 none), each over a block of its own: red, green,
  // blue, white, black, and a half grey of black ink alone.
  const std::uint8_t inks[6][4] = {{255, 0, 0, 255},     {0, 255, 0, 255},   {0, 0, 255, 255},
                                   {255, 255, 255, 255}, {255, 255, 255, 0}, {255, 255, 255, 128}};
  // Each channel is the inverted ink times the inverted black over 255, so the last block gives
  // 255 x 128 / 255 = 128.
  const int expected[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}, {128, 128, 128}};
  Bytes pixels;
  for (const auto& ink : inks) {
    // Eight pixels a colour match the 8-pixel blocks of JPEG, so neighbouring colours do not mix.
    for (int i = 0; i < 8; ++i) pixels.insert(pixels.end(), ink, ink + 4);
  }
  for (const J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
    SCOPED_TRACE(stored == JCS_CMYK ? "CMYK" : "YCCK");
    const Bytes file = CompressJpeg(48, 1, 4, pixels, false, stored);
    CJpeg jpeg;
    int width = 0;
    int height = 0;
    const Bytes rgb = jpeg.ReadRgbFromMemory(file.data(), file.size(), &width, &height);
    // A failed read shows as a wrong size, and stopping here keeps the loop below inside the
    // buffer.
    ASSERT_EQ(rgb.size(), 48u * 3) << jpeg.GetErrorText();
    for (int block = 0; block < 6; ++block) {
      SCOPED_TRACE(block);
      // Samples the fifth pixel of each block, away from its edges: block 1 is read at pixel 12,
      // byte 36.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(rgb[3 * (8 * block + 4) + c], expected[block][c], 8);
    }
  }
}

TEST(JpegReader, FlatPictureOfFewBytesStillLoads) {
  const int side = 1024;
  // A million equal pixels compress to very little, so the check that refuses too little data must
  // still let real flat pictures through.
  const Bytes file = CompressJpeg(side, side, 1, Bytes(std::size_t{side} * side, 200), true);
  CJpeg jpeg;
  ASSERT_TRUE(jpeg.LoadDibFromMemory(file.data(), file.size())) << jpeg.GetErrorText() << " " << file.size();
  EXPECT_EQ(jpeg.GetDib()->GetWidth(), side);
  EXPECT_EQ(jpeg.GetDib()->GetHeight(), side);
}

TEST(JpegReader, FailuresKeepThePreviousPicture) {
  const Bytes good = RedOverBlue();
  const Bytes huge = WithClaimedSide(good, 65000);
  // Small enough for a picture, but the few bytes of data cannot hold it:
  // the decoder would make up nearly every row.
  const Bytes hollow = WithClaimedSide(good, 16384);
  const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
  // Components of no colour the reader knows would make a black picture.
  const Bytes two_components = CompressJpeg(4, 2, 2, Bytes(16, 200));
  // The message must be the start of the error text. An empty one matches any text, so for the
  // decoder's own errors only the flag and a text that is not empty are checked.
  struct Case {
    const char* name;
    Bytes data;
    bool decoder_error;
    const char* message;
  };
  const Case cases[] = {
      {"not a JPEG", garbage, true, ""},
      {"empty", {}, true, ""},
      {"cut after the header", Bytes(good.begin(), good.begin() + 20), true, ""},
      {"too large", huge, false, "JpegFile :\nThe picture of 65000 x 65000 pixels is larger than the limit"},
      {"too little data", hollow, false, "JpegFile :\nThe picture of 16384 x 16384 pixels is larger than its"},
      {"two components", two_components, false, "JpegFile :\nThe picture's 2 colour components"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CJpeg jpeg;
    ASSERT_TRUE(jpeg.LoadDibFromMemory(good.data(), good.size()));
    const CDib* before = jpeg.GetDib();
    EXPECT_FALSE(jpeg.LoadDibFromMemory(c.data.data(), c.data.size()));
    // The same address is expected, so a failed load must not swap in a new picture object.
    EXPECT_EQ(jpeg.GetDib(), before);
    EXPECT_EQ(jpeg.IsDecoderError(), c.decoder_error);
    EXPECT_FALSE(jpeg.GetErrorText().empty());
    EXPECT_EQ(jpeg.GetErrorText().find(c.message), 0u) << jpeg.GetErrorText();
  }

  // This reader has never loaded a picture, so after both failed loads GetDib must still give
  // null.
  CJpeg jpeg;
  const std::string hollow_path = WriteTemp(hollow, "kovra_jpeg_hollow.jpg");
  EXPECT_FALSE(jpeg.LoadDib(hollow_path));
  std::filesystem::remove(hollow_path);
  EXPECT_EQ(jpeg.GetErrorText().find("JpegFile :\nThe picture of 16384 x 16384"), 0u) << jpeg.GetErrorText();

  const std::string missing = "/nonexistent/kovra.jpg";
  EXPECT_FALSE(jpeg.LoadDib(missing));
  EXPECT_EQ(jpeg.GetErrorText(), "JPEG :\nCan't open " + missing + "\n");
  EXPECT_FALSE(jpeg.IsDecoderError());
  EXPECT_EQ(jpeg.GetDib(), nullptr);
}

}  // namespace
