/*
 * Checks how run-length coded bitmaps become plain rows, using pictures drawn as strings of
 * hexadecimal digits. A picture takes two routes: its stream goes into a BMP through RleFile, its
 * digits through PlainRows and BmpFile, and ReadBmp has to give the same block for both. The cases
 * in ReadableStreams also serve the test that cuts them short and calls ExpandDibRle directly.
 * Streams that end too soon form a separate list, read into a picture that must survive the
 * failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "filers/file_object.h"
#include "imaging/dib.h"
#include "imaging/dib_pixels.h"
#include "imaging/dib_rle.h"
#include "tests/support/bmp_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Sixteen entries cover each index a hexadecimal digit can name, so the 8-bit pictures use the
// same short table as the 4-bit ones.
constexpr std::uint32_t kTableEntries = 16;

// A BMP file with a table of 16 different colours and the rows (or the
// run-length stream) given; a top-down file stores a negative height.
Bytes BmpFile(int width, int height, int bit_count, std::uint32_t compression, const Bytes& rows,
              bool top_down = false) {
  // File header, bitmap header and table come to 14 + 40 + 64 = 118 bytes, and the rows start
  // there without a gap.
  const std::size_t rows_at = 14 + 40 + 4 * kTableEntries;
  Bytes file(rows_at, 0);
  file[0] = 'B';
  file[1] = 'M';
  WriteLe32(file.data() + 2, static_cast<std::uint32_t>(rows_at + rows.size()));
  WriteLe32(file.data() + 10, static_cast<std::uint32_t>(rows_at));
  BitmapInfoHeader header;
  header.width = width;
  header.height = top_down ? -height : height;
  header.bit_count = static_cast<std::uint16_t>(bit_count);
  header.compression = compression;
  header.size_image = static_cast<std::uint32_t>(rows.size());
  header.clr_used = kTableEntries;
  WriteInfoHeader(file.data() + 14, header);
  // Entry i is blue 16i, green 255 - 16i and red 7i, so entry 15 is 240, 15, 105 and nothing
  // overflows a byte.
  for (std::uint32_t i = 0; i < kTableEntries; ++i) {
    std::uint8_t* entry = file.data() + 14 + 40 + 4 * i;
    entry[0] = static_cast<std::uint8_t>(16 * i);
    entry[1] = static_cast<std::uint8_t>(255 - 16 * i);
    entry[2] = static_cast<std::uint8_t>(7 * i);
  }
  file.insert(file.end(), rows.begin(), rows.end());
  return file;
}

// Plain bottom-up rows of the picture drawn as one hexadecimal digit (a
// table index) a pixel, top row first.
Bytes PlainRows(int bit_count, const std::vector<std::string>& picture) {
  // The first string sets the width, so the picture needs at least one row and the rows need equal
  // lengths.
  const int width = static_cast<int>(picture.front().size());
  const auto stride = static_cast<std::size_t>(DibStride(static_cast<std::uint16_t>(bit_count), width));
  Bytes rows(stride * picture.size(), 0);
  for (std::size_t y = 0; y < picture.size(); ++y) {
    const std::string& line = picture[picture.size() - 1 - y];
    for (std::size_t x = 0; x < line.size(); ++x) {
      WritePixelValue(rows.data() + y * stride, static_cast<std::uint16_t>(bit_count), x,
                      static_cast<std::uint32_t>(std::stoi(line.substr(x, 1), nullptr, 16)));
    }
  }
  return rows;
}

struct RleCase {
  const char* name;
  int bit_count;
  std::vector<std::string> picture;  // top row first
  Bytes stream;
  bool top_down = false;
};

std::uint32_t CompressionOf(int bit_count) { return bit_count == 8 ? kDibCompressionRle8 : kDibCompressionRle4; }

Bytes RleFile(const RleCase& c) {
  return BmpFile(static_cast<int>(c.picture.front().size()), static_cast<int>(c.picture.size()), c.bit_count,
                 CompressionOf(c.bit_count), c.stream, c.top_down);
}

// Streams that hold well-formed pictures, and streams that run past the
// picture's edges, whose pixels outside are dropped.
const std::vector<RleCase>& ReadableStreams() {
  // A nonzero count is followed by the value to repeat; after a zero, 0 ends the line, 1 ends the
  // picture, 2 moves right and up by the next two bytes, and 3 or more counts literal pixels. In
  // the 8-bit case that skips pixels and rows, one pixel leaves x at 1, the move {0, 2, 2, 1}
  // gives x = 3 one row up, and the 2 lands there: row 0002.
  static const std::vector<RleCase> cases = {
      {"8 bits, runs, ends of line and the end mark",
       8,
       {"5555", "3344", "1112"},
       {3, 1, 1, 2, 0, 0, 2, 3, 2, 4, 0, 0, 4, 5, 0, 1}},
      {"8 bits, absolute runs padded to a word",
       8,
       {"0000", "89AB", "6780"},
       {0, 3, 6, 7, 8, 0, 0, 0, 0, 4, 8, 9, 10, 11, 0, 0, 0, 1}},
      {"8 bits, a move skips pixels and rows", 8, {"3333", "0002", "1000"}, {1, 1, 0, 2, 2, 1, 1, 2, 0, 0, 4, 3, 0, 1}},
      {"8 bits, the last end of line ends the stream",
       8,
       {"3333", "2222", "1111"},
       {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0}},
      {"8 bits, top down", 8, {"1111", "2200", "0000"}, {4, 1, 0, 0, 2, 2, 0, 1}, true},
      {"8 bits, a run past the row end", 8, {"0000", "0000", "1111"}, {6, 1, 1, 2, 0, 0, 0, 1}},
      {"8 bits, an absolute run past the row end", 8, {"0000", "0000", "1234"}, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}},
      {"8 bits, a move past the right edge", 8, {"0000", "8000", "0000"}, {0, 2, 5, 0, 1, 7, 0, 0, 1, 8, 0, 1}},
      {"8 bits, a move past the top", 8, {"0000", "0000", "1000"}, {1, 1, 0, 2, 0, 9, 1, 2}},
      {"8 bits, rows past the top",
       8,
       {"3333", "2222", "1111"},
       {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 4, 0, 0, 0, 1}},
      {"4 bits, runs alternate the pixels of their byte", 4, {"34300", "12121"}, {5, 0x12, 0, 0, 3, 0x34, 0, 1}},
      {"4 bits, absolute runs padded to a word",
       4,
       {"67800", "12345"},
       {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 0, 3, 0x67, 0x80, 0, 1}},
      {"4 bits, top down", 4, {"11111", "23000"}, {5, 0x11, 0, 0, 2, 0x23, 0, 1}, true},
      {"4 bits, runs past the row end", 4, {"12345", "9A9A9"}, {7, 0x9A, 0, 0, 0, 7, 0x12, 0x34, 0x56, 0x70, 0, 1}},
      {"4 bits, a move", 4, {"000F0", "00000"}, {0, 2, 3, 1, 1, 0xF0, 0, 1}},
  };
  return cases;
}

// Read from its run-length file, each picture is the same block, byte for
// byte, as the plain file of the same pixels gives.
TEST(DibRle, StreamsReadAsTheSamePictureUncompressed) {
  for (const RleCase& c : ReadableStreams()) {
    SCOPED_TRACE(c.name);
    const int width = static_cast<int>(c.picture.front().size());
    const int height = static_cast<int>(c.picture.size());
    CDib plain;
    std::string error;
    // The plain file is bottom-up even for the top-down cases, so a top-down stream has to come
    // out with its rows turned round and a positive height.
    ASSERT_TRUE(ReadBmp(
        plain, BmpFile(width, height, c.bit_count, kDibCompressionRgb, PlainRows(c.bit_count, c.picture)), &error))
        << error;
    CDib expanded;
    ASSERT_TRUE(ReadBmp(expanded, RleFile(c), &error)) << error;
    // Whole blocks are compared, so the header of the expanded picture must also report no
    // compression and the size of the plain rows.
    EXPECT_EQ(expanded.GetMemory(), plain.GetMemory());
    // The picture is plain from then on: it converts, and saves as it is.
    EXPECT_TRUE(expanded.ConvertBitCount(24));
  }
}

TEST(DibRle, BrokenStreamsAreRefusedAndThePictureKept) {
  struct Case {
    const char* name;
    int bit_count;
    Bytes stream;
    const char* message;
  };
  // The picture is 4 x 3, so {4, 1, 0, 0} fills one row and leaves two. Literal pixels are padded
  // to an even number of bytes: three 8-bit pixels take four, and five 4-bit pixels take three and
  // one of padding.
  const Case cases[] = {
      {"no end mark and rows left", 8, {4, 1, 0, 0}, "ends before its last row"},
      {"a lone byte after the rows given", 8, {4, 1, 0, 0, 4}, "ends before its last row"},
      {"an absolute run cut short", 8, {0, 4, 1, 2}, "middle of a run"},
      {"an absolute run without its padding", 8, {0, 3, 1, 2, 3}, "middle of a run"},
      {"a move cut short", 8, {0, 2, 1}, "middle of a run"},
      {"a 4-bit absolute run without its padding", 4, {0, 5, 0x12, 0x34, 0x50}, "middle of a run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDib dib;
    ASSERT_TRUE(dib.CreateBlank(24, 1, 1));
    const Bytes before = dib.GetMemory();
    std::string error;
    EXPECT_FALSE(ReadBmp(dib, BmpFile(4, 3, c.bit_count, CompressionOf(c.bit_count), c.stream), &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(dib.GetMemory(), before);
  }
}

// Every stream cut at every length, each held in a block of exactly that
// size, so that a read past its end shows under the address sanitizer.
TEST(DibRle, StreamsCutAnywhereAreNeverReadPastTheirEnd) {
  for (const RleCase& c : ReadableStreams()) {
    SCOPED_TRACE(c.name);
    const Bytes file = BmpFile(static_cast<int>(c.picture.front().size()), static_cast<int>(c.picture.size()),
                               c.bit_count, CompressionOf(c.bit_count), c.stream);
    DibLayout layout;
    // One parse of the full file serves all the cuts, as only the stream passed below gets
    // shorter.
    ASSERT_TRUE(ParseDibHeader(file.data() + 14, file.size() - 14, &layout, nullptr));
    for (std::size_t length = 0; length <= c.stream.size(); ++length) {
      const Bytes cut(c.stream.begin(), c.stream.begin() + static_cast<std::ptrdiff_t>(length));
      Bytes rows;
      std::string error;
      // A cut stream may still succeed, for example when only the end mark after the last row is
      // lost. Success must then give the rows at full size, and failure must give a message.
      if (ExpandDibRle(cut.data(), cut.size(), layout, &rows, &error)) {
        EXPECT_EQ(rows.size(), layout.stride * static_cast<std::size_t>(layout.height));
      } else {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

}  // namespace
