/*
 * Exercises CDib through whole life cycles: pictures are built pixel by pixel, written to BMP
 * bytes, damaged or rearranged, read back, converted, adjusted and scaled. Fill24 makes the source
 * pictures and Colours reads any uncompressed block back as 0xRRGGBB values, so pictures of
 * different bit counts can be compared. WriteBmp gives the bytes that the file tests then patch at
 * fixed header offsets, correcting the size and offset fields whenever bytes are inserted. Refused
 * input is checked twice, for the error text and for a picture that stayed as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "imaging/dib.h"
#include "imaging/dib_pixels.h"
#include "imaging/octree_palette.h"
#include "filers/file_object.h"
#include "tests/support/bmp_file.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Colours as the test writes them: red in the high byte, like 0xRRGGBB.
PaletteEntry Rgb(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
          0};
}

// A 24-bit picture whose pixels (bottom row first) are the given colours.
void Fill24(CDib& dib, int width, int height, const std::vector<std::uint32_t>& colours) {
  // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on, with the failure
  // recorded.
  ASSERT_TRUE(dib.CreateBlank(24, width, height));
  int bit_count = 0;
  int stride = 0;
  std::uint8_t* rows = dib.GetBits(&bit_count, &stride);
  // The list must hold width x height colours. With width 3 and stride 12, colour 4 goes to row 1,
  // column 1, at byte 12 + 3 = 15; the padding at each row's end is not touched.
  for (int i = 0; i < width * height; ++i) {
    std::uint8_t* p = rows + (i / width) * stride + 3 * (i % width);
    // The block stores blue, green, red, so the low byte of 0xRRGGBB goes first.
    p[0] = static_cast<std::uint8_t>(colours[i]);
    p[1] = static_cast<std::uint8_t>(colours[i] >> 8);
    p[2] = static_cast<std::uint8_t>(colours[i] >> 16);
  }
}

// The colour of every pixel, bottom row first, whatever the bit count.
std::vector<std::uint32_t> Colours(const CDib& dib) {
  DibLayout layout;
  EXPECT_TRUE(ParseDib(dib.GetMemory(), &layout, nullptr));
  const DibPixelDecoder decoder(dib.GetMemory().data(), layout);
  int bit_count = 0;
  int stride = 0;
  const std::uint8_t* rows = dib.GetBits(&bit_count, &stride);
  std::vector<std::uint32_t> colours;
  for (int y = 0; y < dib.GetHeight(); ++y) {
    for (int x = 0; x < dib.GetWidth(); ++x) {
      // The raw value is a table index or a packed colour depending on the bit count, and the
      // decoder, set up from the parsed layout, turns either into red, green and blue.
      const PaletteEntry c = decoder.Decode(ReadPixelValue(rows + y * stride, layout.bit_count, x));
      colours.push_back((c.red << 16) | (c.green << 8) | c.blue);
    }
  }
  return colours;
}

// Writes into an in-memory FcFile and takes its bytes out; the copy turns plain char, which may be
// signed, into values from 0 to 255.
Bytes WriteBmp(CDib& dib) {
  FcFile file;
  EXPECT_TRUE(dib.WriteFile(file));
  const std::vector<char> bytes = file.TakeBytes();
  return Bytes(bytes.begin(), bytes.end());
}

const std::vector<std::uint32_t> kSixColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};

TEST(DibFile, ThreeByTwo24BitFileIsExact) {
  CDib dib;
  Fill24(dib, 3, 2, kSixColours);
  // Three pixels take 9 bytes, padded to 12, so two rows take 24 and the file 14 + 40 + 24 = 78,
  // with the rows at 54. The comparison also fixes the padding bytes at 0.
  const Bytes expected = {
      'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                                    // file header
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 24, 0, 0, 0,       // header
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                  //
      0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,                                        // bottom row
      255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};                                 // top row
  EXPECT_EQ(WriteBmp(dib), expected);

  CDib back;
  ASSERT_TRUE(ReadBmp(back, expected));
  EXPECT_EQ(back.GetWidth(), 3);
  EXPECT_EQ(back.GetHeight(), 2);
  EXPECT_EQ(Colours(back), kSixColours);
  EXPECT_EQ(back.GetPalette(), nullptr);
}

TEST(DibFile, EveryBitCountSurvivesWriteAndRead) {
  // Only black and white are used, so even the 1-bit table can hold the picture without loss.
  const std::vector<std::uint32_t> black_white = {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF};
  for (int bit_count : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(bit_count);
    CDib dib;
    Fill24(dib, 3, 2, black_white);
    ASSERT_TRUE(dib.ConvertBitCount(bit_count));
    const Bytes file = WriteBmp(dib);
    CDib back;
    std::string error;
    ASSERT_TRUE(ReadBmp(back, file, &error)) << error;
    // Reading fills in the colour count that the converted header left 0.
    Bytes expected = file;
    // Offset 32 of the bitmap header is the colour count: 2, 16 or 256 after reading. Above 8 bits
    // the file must come back byte for byte.
    if (bit_count <= 8) WriteLe32(expected.data() + 14 + 32, 1u << bit_count);
    EXPECT_EQ(WriteBmp(back), expected);
    EXPECT_EQ(Colours(back), Colours(dib));
    EXPECT_EQ(back.GetPalette() != nullptr, bit_count <= 8);
  }
}

TEST(DibFile, SerializeStoresAndLoadsThroughTheSameFile) {
  CDib dib;
  Fill24(dib, 3, 2, kSixColours);
  FcFile stored;
  // The flag chooses the direction: false stores the picture into the file, true loads it from
  // there.
  ASSERT_TRUE(dib.Serialize(stored, false));
  const std::vector<char> bytes = stored.TakeBytes();
  CDib back;
  FcFile loading(bytes);
  ASSERT_TRUE(back.Serialize(loading, true));
  EXPECT_EQ(back.GetMemory(), dib.GetMemory());

  // Bytes of another format must fail to load and leave the picture loaded above in place.
  FcFile foreign(std::vector<char>{'G', 'I', 'F', '8', '9', 'a'});
  EXPECT_FALSE(back.Serialize(foreign, true));
  EXPECT_EQ(back.GetMemory(), dib.GetMemory());
}

TEST(DibFile, MissingCountsAreFilledInAndGapsBeforeTheRowsSkipped) {
  CDib dib;
  Fill24(dib, 3, 2, kSixColours);
  ASSERT_TRUE(dib.ConvertBitCount(8));
  Bytes file = WriteBmp(dib);
  WriteLe32(file.data() + 14 + 20, 0);  // image size
  WriteLe32(file.data() + 14 + 32, 0);  // colours used
  // Four spare bytes between the colour table and the rows.
  const std::size_t rows_at = ReadLe32(file.data() + 10);
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(rows_at), 4, 0xEE);
  // Both fields are patched after the insertion, which changes the file's size and may move the
  // vector's storage; the rows' old offset was read before it.
  WriteLe32(file.data() + 2, static_cast<std::uint32_t>(file.size()));
  WriteLe32(file.data() + 10, static_cast<std::uint32_t>(rows_at + 4));

  CDib back;
  std::string error;
  ASSERT_TRUE(ReadBmp(back, file, &error)) << error;
  const BitmapInfoHeader header = ReadInfoHeader(back.GetMemory().data());
  EXPECT_EQ(header.clr_used, 256u);
  // Three 8-bit pixels are padded to 4 bytes a row, times two rows.
  EXPECT_EQ(header.size_image, 4u * 2u);
  EXPECT_EQ(Colours(back), Colours(dib));
}

// Writers that give every indexed picture a table of 256 colours, or name
// that many and store fewer: the entries no pixel can name are left out,
// from memory and from a file alike.
TEST(DibFile, TablesLongerThanTheBitCountIndexesAreCutToIt) {
  struct Case {
    int bit_count;
    std::uint32_t colours_named;
    std::uint32_t entries_stored;
  };
  // The first two cases really store the surplus entries. In the last two the header names 256
  // colours but the rows begin after 16 or 2, so a reader that trusted the count would look for
  // the table inside the rows.
  const Case cases[] = {{1, 16, 16}, {4, 256, 256}, {4, 256, 16}, {1, 256, 2}};
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bit_count) + " bits, " + std::to_string(c.colours_named) + " colours named, " +
                 std::to_string(c.entries_stored) + " stored");
    CDib dib;
    Fill24(dib, 3, 2, {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF});
    ASSERT_TRUE(dib.ConvertBitCount(c.bit_count));
    Bytes file = WriteBmp(dib);
    const std::size_t table_end = ReadLe32(file.data() + 10);
    // For 16 entries stored at 1 bit this is 4 x (16 - 2) = 56 bytes. The entries stored must not
    // be fewer than the bit count indexes, or the unsigned subtraction would wrap round.
    const std::uint32_t extra = 4 * (c.entries_stored - (1u << c.bit_count));
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(table_end), extra, 0x77);
    WriteLe32(file.data() + 2, static_cast<std::uint32_t>(file.size()));
    WriteLe32(file.data() + 10, static_cast<std::uint32_t>(table_end + extra));
    WriteLe32(file.data() + 14 + 32, c.colours_named);

    CDib back;
    std::string error;
    ASSERT_TRUE(ReadBmp(back, file, &error)) << error;
    EXPECT_EQ(Colours(back), Colours(dib));
    ASSERT_NE(back.GetPalette(), nullptr);
    EXPECT_EQ(back.GetPalette()->entries.size(), std::size_t{1} << c.bit_count);

    CDib loaded;
    const std::string path = dir.Write("long_table.bmp", std::string(file.begin(), file.end()));
    ASSERT_TRUE(loaded.Load(path, &error)) << error;
    EXPECT_EQ(loaded.GetMemory(), back.GetMemory());
  }
}

TEST(DibFile, MalformedFilesAreRefused) {
  CDib source;
  Fill24(source, 3, 2, kSixColours);
  const Bytes good = WriteBmp(source);
  // One little-endian overwrite at an offset from the start of the file; a count of 2 writes 16
  // bits, and anything else 32.
  struct Edit {
    std::size_t offset;
    std::uint32_t value;
    int bytes;
  };
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    const char* message;
  };
  // Each case changes the valid 78-byte file just enough to break one rule. A height of 0x80000000
  // is the lowest 32-bit integer and has no positive counterpart; 0x10000 x 0x10000 is 2^32, which
  // would wrap to 0 in 32 bits and slip under a limit. An offset of 70 leaves 8 bytes for 24 bytes
  // of rows, and a height of 3 needs 54 + 36 = 90 bytes.
  const Case cases[] = {
      {"signature", {{0, 0x4D43, 2}}, "not a BMP file"},
      {"file size past the end", {{2, 79, 4}}, "does not match the file"},
      {"file size below the headers", {{2, 40, 4}}, "does not match the file"},
      {"core header", {{14, 12, 4}}, "only 40-byte headers"},
      {"unknown header", {{14, 64, 4}}, "only 40-byte headers"},
      {"later header past the rows", {{14, 124, 4}}, "header is cut short"},
      {"zero width", {{18, 0, 4}}, "must be positive"},
      {"lowest height", {{22, 0x80000000, 4}}, "must be positive"},
      {"product past 32 bits", {{18, 0x10000, 4}, {22, 0x10000, 4}}, "larger than the limit"},
      {"too many pixels", {{18, 20000, 4}, {22, 20000, 4}}, "larger than the limit"},
      {"two bit layers", {{26, 2, 2}}, "bit layers"},
      {"odd bit count", {{28, 7, 2}}, "bit count 7"},
      {"run-length 24 bits", {{30, 1, 4}}, "compression method 1"},
      {"unknown compression", {{30, 4, 4}}, "compression method 4"},
      {"colour count", {{46, 257, 4}}, "allows at most 256"},
      {"table past the data", {{46, 200, 4}}, "colour table reaches past"},
      {"offset into the header", {{10, 40, 4}}, "points into the bitmap header"},
      {"offset past the end", {{10, 70, 4}}, "rows reach past the end"},
      {"rows past the data", {{22, 3, 4}}, "rows reach past the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bad = good;
    for (const Edit& edit : c.edits) {
      if (edit.bytes == 2) {
        WriteLe16(bad.data() + edit.offset, static_cast<std::uint16_t>(edit.value));
      } else {
        WriteLe32(bad.data() + edit.offset, edit.value);
      }
    }
    CDib dib;
    // A single pixel of a colour that is not in the file shows whether a failed read touched the
    // target.
    Fill24(dib, 1, 1, {0x123456});
    std::string error;
    EXPECT_FALSE(ReadBmp(dib, bad, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(Colours(dib), std::vector<std::uint32_t>{0x123456});
  }
}

// The file with its header in a later form of `size` bytes; with masks,
// a bit-field picture whose masks the longer header holds.
Bytes WithLaterHeader(Bytes file, std::uint32_t size, const std::vector<std::uint32_t>& masks = {}) {
  // The filler is not zero, so a reader that gave meaning to the added fields of a plain picture
  // would be likely to show it. The masks go first, straight after the 40 bytes shared with the
  // short header.
  Bytes extra(size - 40, 0x5A);
  for (std::size_t i = 0; i < masks.size(); ++i) WriteLe32(extra.data() + 4 * i, masks[i]);
  // Inserting at byte 54 keeps the colour table, if there is one, behind the longer header and
  // moves the rows with it. For 124 bytes the offset of 24-bit rows goes from 54 to 54 + 84 = 138.
  file.insert(file.begin() + 14 + 40, extra.begin(), extra.end());
  WriteLe32(file.data() + 14, size);
  if (!masks.empty()) WriteLe32(file.data() + 14 + 16, kDibCompressionBitFields);
  WriteLe32(file.data() + 2, static_cast<std::uint32_t>(file.size()));
  WriteLe32(file.data() + 10, ReadLe32(file.data() + 10) + size - 40);
  return file;
}

// The file with its rows stored top row first, as a negative height says.
Bytes TopDown(Bytes file) {
  const std::uint32_t rows_at = ReadLe32(file.data() + 10);
  const auto height = static_cast<std::int32_t>(ReadLe32(file.data() + 22));
  // The stride comes from the bytes left after the offset, 24 / 2 = 12 in the 24-bit file, so the
  // rows must run to the end of the file and the height must still be positive.
  const std::size_t stride = (file.size() - rows_at) / static_cast<std::size_t>(height);
  WriteLe32(file.data() + 22, static_cast<std::uint32_t>(-height));
  // Rows are exchanged from the outside inwards; with an odd height the middle one stays where it
  // is.
  for (std::int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(file.begin() + rows_at + top * stride, file.begin() + rows_at + (top + 1) * stride,
                     file.begin() + rows_at + bottom * stride);
  }
  return file;
}

// Image editors write the header's later forms, some with the rows top
// down: each reads as the same picture as the plain file.
TEST(DibFile, LaterHeadersAndTopDownRowsGiveTheSamePicture) {
  // Five bits each for red, green and blue, the layout a 16-bit picture without masks has anyway,
  // so naming them must not change the colours.
  const std::vector<std::uint32_t> masks555 = {0x7C00, 0x03E0, 0x001F};
  for (int bit_count : {4, 8, 16, 24, 32}) {
    CDib dib;
    Fill24(dib, 3, 2, kSixColours);
    ASSERT_TRUE(dib.ConvertBitCount(bit_count));
    const Bytes plain = WriteBmp(dib);
    struct Form {
      const char* name;
      Bytes file;
    };
    std::vector<Form> forms = {
        {"108-byte header", WithLaterHeader(plain, 108)},
        {"124-byte header", WithLaterHeader(plain, 124)},
        {"top down", TopDown(plain)},
        {"124-byte header, top down", TopDown(WithLaterHeader(plain, 124))},
    };
    if (bit_count == 16) forms.push_back({"bit fields in the 124-byte header", WithLaterHeader(plain, 124, masks555)});
    for (const Form& form : forms) {
      SCOPED_TRACE(std::to_string(bit_count) + " bits, " + form.name);
      CDib back;
      std::string error;
      ASSERT_TRUE(ReadBmp(back, form.file, &error)) << error;
      EXPECT_EQ(back.GetHeight(), 2);
      // The converted picture is the reference, not the six source colours, because 4 and 16 bits
      // have already changed some of them.
      EXPECT_EQ(Colours(back), Colours(dib));
    }
  }
}

TEST(DibFile, TruncatedFilesAreRefusedAtEveryLength) {
  CDib source;
  Fill24(source, 3, 2, kSixColours);
  const Bytes good = WriteBmp(source);
  // The loop runs from an empty file to one that lacks only its last padding byte; that one too is
  // refused, although no pixel is lost.
  for (std::size_t length = 0; length < good.size(); ++length) {
    CDib dib;
    EXPECT_FALSE(ReadBmp(dib, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length))));
    EXPECT_TRUE(dib.IsEmpty());
  }
}

TEST(DibMemory, InconsistentBlocksAreRefusedAndThePictureKept) {
  CDib dib;
  Fill24(dib, 2, 2, {1, 2, 3, 4});
  Bytes block = dib.GetMemory();
  block.pop_back();
  std::string error;
  EXPECT_FALSE(dib.SetMemory(block, &error));
  EXPECT_NE(error.find("rows reach past"), std::string::npos);
  EXPECT_FALSE(dib.SetMemory({}, &error));
  EXPECT_EQ(Colours(dib), (std::vector<std::uint32_t>{1, 2, 3, 4}));
  EXPECT_FALSE(dib.CreateBlank(24, 0, 5));
  // 2^30 pixels are over the limit. Neither refused size may replace the 2 x 2 picture, as the
  // width below shows.
  EXPECT_FALSE(dib.CreateBlank(24, 1 << 15, 1 << 15));
  EXPECT_EQ(dib.GetWidth(), 2);
}

TEST(DibMemory, CoreHeaderBlocksGiveTheirSizeAndPalette) {
  // A 12-byte header with 16-bit sizes, two table entries of three bytes each, and one row of 5
  // bits padded to 4 bytes.
  Bytes block(12 + 6 + 4, 0);
  WriteLe32(block.data(), 12);
  WriteLe16(block.data() + 4, 5);  // width
  WriteLe16(block.data() + 6, 1);  // height
  WriteLe16(block.data() + 8, 1);
  WriteLe16(block.data() + 10, 1);
  block[12 + 3] = 0x10;  // second entry: blue, green, red
  block[12 + 4] = 0x20;
  block[12 + 5] = 0x30;
  block[18] = 0xA8;  // 1 0 1 0 1
  CDib dib;
  ASSERT_TRUE(dib.SetMemory(block));
  EXPECT_EQ(dib.GetWidth(), 5);
  ASSERT_NE(dib.GetPalette(), nullptr);
  EXPECT_EQ(dib.GetPalette()->entries, (std::vector<PaletteEntry>{Rgb(0), Rgb(0x302010)}));
  EXPECT_EQ(Colours(dib), (std::vector<std::uint32_t>{0x302010, 0, 0x302010, 0, 0x302010}));
  FcFile file;
  // Such a block can be held in memory and shown, but not written as a file.
  EXPECT_FALSE(dib.WriteFile(file));
}

TEST(DibConvert, PixelsMapToTheNearestColourOfTheTargetTable) {
  struct Case {
    int bit_count;
    std::vector<std::uint32_t> expected;
  };
  // At 1 bit, pure red is nearer to black than to white, while 0x80 is 128 from black and 127 from
  // white and so turns white. At 16 bits a channel keeps its top five bits: 0xFF becomes 0xF8 and
  // 0x80 stays.
  const Case cases[] = {
      {1, {0x000000, 0x000000, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}},
      {4, {0xAA0000, 0x00AA00, 0x0000AA, 0xFFFFFF, 0x000000, 0xAAAAAA}},
      {8, kSixColours},
      {16, {0xF80000, 0x00F800, 0x0000F8, 0xF8F8F8, 0x000000, 0x808080}},
      {32, kSixColours},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bit_count);
    CDib dib;
    Fill24(dib, 3, 2, kSixColours);
    ASSERT_TRUE(dib.ConvertBitCount(c.bit_count));
    EXPECT_EQ(Colours(dib), c.expected);
    ASSERT_TRUE(dib.ConvertBitCount(24));
    // Going back to 24 bits must keep the reduced colours exactly, without bringing back the lost
    // ones.
    EXPECT_EQ(Colours(dib), c.expected);
  }
}

TEST(DibConvert, GivenOrSourcePalettesAreUsed) {
  CDib dib;
  Fill24(dib, 3, 2, kSixColours);
  CPalette grey;
  grey.entries = {Rgb(0x000000), Rgb(0x404040), Rgb(0xC0C0C0)};
  const Bytes converted = ConvertDibBitCount(dib.GetMemory(), 4, &grey);
  ASSERT_TRUE(dib.SetMemory(converted));
  // Mid-grey 0x80 is 64 away from both 0x40 and 0xC0, and the expected result is the earlier
  // entry. Pure red also goes to 0x404040, as its squared distance of 44673 is less than the 65025
  // to black.
  EXPECT_EQ(Colours(dib), (std::vector<std::uint32_t>{0x404040, 0x404040, 0x404040, 0xC0C0C0, 0, 0x404040}));
  // Without a palette, a 4-bit source keeps its own table.
  CDib again;
  ASSERT_TRUE(again.SetMemory(ConvertDibBitCount(dib.GetMemory(), 4, nullptr)));
  // The table was filled up to the 16 entries of a 4-bit picture, although only three were given.
  ASSERT_EQ(again.GetPalette()->entries.size(), 16u);
  EXPECT_EQ(again.GetPalette()->entries[1], Rgb(0x404040));
  EXPECT_EQ(Colours(again), Colours(dib));
}

TEST(DibConvert, CompressedPicturesAreNotConverted) {
  // Header, 256 table entries of 4 bytes and a two-byte stream. SetMemory accepts the block still
  // compressed, so the operations that need plain rows have to refuse it themselves and leave it
  // alone.
  Bytes block(40 + 1024 + 2, 0);
  BitmapInfoHeader header;
  header.width = 1;
  header.height = 1;
  header.bit_count = 8;
  header.compression = kDibCompressionRle8;
  header.size_image = 2;
  WriteInfoHeader(block.data(), header);
  CDib dib;
  ASSERT_TRUE(dib.SetMemory(block));
  EXPECT_FALSE(dib.ConvertBitCount(24));
  EXPECT_FALSE(dib.Scale(2, 2));
  EXPECT_EQ(dib.GetMemory(), block);
}

TEST(OctreePalette, FewColoursGiveOneEntryEachAndManyAreReduced) {
  CDib dib;
  Fill24(dib, 3, 2, kSixColours);
  const std::optional<CPalette> few = CreateDibPalette(dib.GetMemory(), 236, 8);
  ASSERT_TRUE(few.has_value());
  std::set<std::uint32_t> found;
  for (const PaletteEntry& e : few->entries) found.insert((e.red << 16) | (e.green << 8) | e.blue);
  EXPECT_EQ(found, std::set<std::uint32_t>(kSixColours.begin(), kSixColours.end()));
  EXPECT_EQ(few->entries.size(), 6u);

  std::vector<std::uint32_t> many;
  // The product is taken before the mask. The multiplier is odd, so the 4096 values stay different
  // in their low 24 bits and far exceed the 236 entries allowed.
  for (std::uint32_t i = 0; i < 64 * 64; ++i) many.push_back(i * 0x010203u * 7 & 0xFFFFFF);
  Fill24(dib, 64, 64, many);
  const std::optional<CPalette> reduced = CreateDibPalette(dib.GetMemory(), 236, 8);
  ASSERT_TRUE(reduced.has_value());
  EXPECT_LE(reduced->entries.size(), 236u);
  // The lower bound catches a reduction that merges far more colours than the limit asks for.
  EXPECT_GT(reduced->entries.size(), 100u);
  EXPECT_TRUE(dib.ConvertBitCount(8));

  EXPECT_FALSE(CreateDibPalette(dib.GetMemory(), 236, 9).has_value());
  EXPECT_FALSE(CreateDibPalette(dib.GetMemory(), 0, 8).has_value());
}

TEST(DibAdjust, ChannelsFollowBrightnessContrastAndFade) {
  struct Case {
    int brightness, contrast, fade;
    std::uint32_t fade_colour;  // red in the low byte
    std::uint32_t in, out;      // 0xRRGGBB
  };
  // Brightness and contrast of 50 change nothing. Halves round down: at brightness 75, 100 becomes
  // 77 + 100 = 177 (0xB1). At contrast 25, it becomes 60 + 50 = 110 (0x6E). The fade moves 50 to
  // (50 + 255) / 2 = 152 (0x98), and both 100 and 101 to 50.
  const Case cases[] = {
      {50, 50, 0, 0, 0x64C832, 0x64C832},
      {100, 50, 0, 0, 0x64C832, 0xFFFFFF},
      {0, 50, 0, 0, 0x64C832, 0x000000},
      {150, 50, 0, 0, 0x64C832, 0xFFFFFF},  // taken as 100
      {75, 50, 0, 0, 0x640000, 0xB17F7F},   // (255 - v) / 2 + v
      {25, 50, 0, 0, 0x640000, 0x320000},   // v / 2
      {50, 75, 0, 0, 0x6428D2, 0x5200FF},   // 100 -> 82, 40 -> 0, 210 -> 255
      {50, 25, 0, 0, 0x64FF00, 0x6ECD32},   // v x 155 / 255 + 50
      {50, 50, 50, 0x0000FF, 0x326465, 0x983232},  // half-way to red
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.brightness << " " << c.contrast << " " << c.fade);
    CDib dib;
    Fill24(dib, 2, 1, {c.in, c.in});
    ASSERT_TRUE(dib.AdjustImage(c.brightness, c.contrast, c.fade, c.fade_colour));
    EXPECT_EQ(Colours(dib), (std::vector<std::uint32_t>{c.out, c.out}));
  }
  CDib eight;
  Fill24(eight, 2, 1, {0, 0});
  ASSERT_TRUE(eight.ConvertBitCount(8));
  // Only the refusal at 8 bits is checked here, with a brightness that would turn a 24-bit picture
  // white.
  EXPECT_FALSE(eight.AdjustImage(100, 50, 0, 0));
}

TEST(DibScale, NearestPixelsFillTheNewSize) {
  CDib dib;
  Fill24(dib, 2, 1, {0x111111, 0x222222});
  const Bytes before = dib.GetMemory();
  EXPECT_TRUE(dib.Scale(2, 1));
  EXPECT_EQ(dib.GetMemory(), before);
  ASSERT_TRUE(dib.Scale(4, 2));
  EXPECT_EQ(Colours(dib), (std::vector<std::uint32_t>{0x111111, 0x111111, 0x222222, 0x222222, 0x111111, 0x111111,
                                                      0x222222, 0x222222}));
  ASSERT_TRUE(dib.Scale(1, 1));
  // The source is now 4 x 2, and the one pixel expected is the colour of columns 2 and 3, so the
  // choice is made from the middle of the area and not from its left edge.
  EXPECT_EQ(Colours(dib), std::vector<std::uint32_t>{0x222222});
  EXPECT_FALSE(dib.Scale(0, 3));

  CDib one_bit;
  Fill24(one_bit, 3, 1, {0, 0xFFFFFF, 0});
  ASSERT_TRUE(one_bit.ConvertBitCount(1));
  // Pixels share bytes at 1 bit, so scaling has to pick and set single bits: three pixels doubled
  // fill six bits of one byte.
  ASSERT_TRUE(one_bit.Scale(6, 1));
  EXPECT_EQ(Colours(one_bit), (std::vector<std::uint32_t>{0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0}));
}

}  // namespace
