/*
 * Turns the leading bytes of a packed bitmap into a checked DibLayout, and builds blank blocks of
 * the same form. ParseDibHeader fills a local layout from either header form and works out the
 * table, stride and row sizes only after the fields they rest on have passed their checks.
 * ParseDib adds the test that the rows are present. The caller's layout is written only on
 * success. The little-endian helpers go byte by byte, so neither the host's byte order nor the
 * pointer's alignment matters.
 */
#include "imaging/dib_layout.h"

#include "imaging/read_failure.h"

namespace {

// ReadPixelValue and WritePixelValue treat a count they do not list as 32 bits, so a count added
// here needs a case there too.
bool IsSupportedBitCount(std::uint16_t bit_count) {
  switch (bit_count) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

// Each run-length method fixes its own pixel size, and masks need a 16- or 32-bit word to pick
// from, so 1-bit and 24-bit pictures pass only uncompressed.
bool CompressionSuits(std::uint32_t compression, std::uint16_t bit_count) {
  switch (compression) {
    case kDibCompressionRgb:
      return true;
    case kDibCompressionRle8:
      return bit_count == 8;
    case kDibCompressionRle4:
      return bit_count == 4;
    case kDibCompressionBitFields:
      return bit_count == 16 || bit_count == 32;
    default:
      return false;
  }
}

// A picture with more entries than its bit count can index makes no sense;
// pictures of more bits may carry a table of at most 256 entries.
std::uint32_t MaxTableEntries(std::uint16_t bit_count) {
  return bit_count <= 8 ? (1u << bit_count) : 256u;
}

}  // namespace

std::uint16_t ReadLe16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadLe32(const std::uint8_t* p) {
  // Each byte is widened before its shift; a promoted int would push a top byte of 0x80 or more
  // into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void WriteLe16(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

void WriteLe32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

BitmapInfoHeader ReadInfoHeader(const std::uint8_t* p) {
  BitmapInfoHeader h;
  h.size = ReadLe32(p);
  // Width and height keep their sign, so a stored 0xFFFFFFFE reads as -2 and can be recognised as
  // negative by TakeTopDownHeight or refused by ParseDibHeader.
  h.width = static_cast<std::int32_t>(ReadLe32(p + 4));
  h.height = static_cast<std::int32_t>(ReadLe32(p + 8));
  h.planes = ReadLe16(p + 12);
  h.bit_count = ReadLe16(p + 14);
  h.compression = ReadLe32(p + 16);
  h.size_image = ReadLe32(p + 20);
  h.x_pels_per_meter = static_cast<std::int32_t>(ReadLe32(p + 24));
  h.y_pels_per_meter = static_cast<std::int32_t>(ReadLe32(p + 28));
  h.clr_used = ReadLe32(p + 32);
  h.clr_important = ReadLe32(p + 36);
  return h;
}

// All 40 bytes are overwritten, so to change one field, read the header, alter it and write it
// back.
void WriteInfoHeader(std::uint8_t* p, const BitmapInfoHeader& h) {
  WriteLe32(p, h.size);
  WriteLe32(p + 4, static_cast<std::uint32_t>(h.width));
  WriteLe32(p + 8, static_cast<std::uint32_t>(h.height));
  WriteLe16(p + 12, h.planes);
  WriteLe16(p + 14, h.bit_count);
  WriteLe32(p + 16, h.compression);
  WriteLe32(p + 20, h.size_image);
  WriteLe32(p + 24, static_cast<std::uint32_t>(h.x_pels_per_meter));
  WriteLe32(p + 28, static_cast<std::uint32_t>(h.y_pels_per_meter));
  WriteLe32(p + 32, h.clr_used);
  WriteLe32(p + 36, h.clr_important);
}

std::size_t DibColorTableBytes(std::uint32_t header_size, std::uint16_t bit_count, std::uint32_t colors_used) {
  const bool core = header_size != kDibInfoHeaderSize;
  // A nonzero count is used as it stands, also above 8 bits, where a table is optional.
  // ParseDibHeader has by then limited it to 256 entries, so the product stays within 1024 bytes.
  if (!core && colors_used != 0) return std::size_t{4} * colors_used;
  if (bit_count != 1 && bit_count != 4 && bit_count != 8) return 0;
  return (core ? std::size_t{3} : std::size_t{4}) << bit_count;
}

std::uint64_t DibStride(std::uint16_t bit_count, std::int32_t width) {
  // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) /
  // 32 = 4 words, 16 bytes for 15 bytes of colour. The width must be positive, since a negative
  // one would convert to a huge unsigned value.
  return (std::uint64_t{bit_count} * static_cast<std::uint64_t>(width) + 31) / 32 * 4;
}

bool DibPixelsWithin(std::int32_t width, std::int32_t height, std::uint64_t limit, std::string* error) {
  // Both sides must already be known to be positive: -1 x -1 would wrap round to 1 and pass. Two
  // positive 32-bit values cannot overflow the 64-bit product.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= limit) return true;
  return Fail(error, "The bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels is larger than the limit of " + std::to_string(limit) + " pixels.");
}

bool ParseDibHeader(const std::uint8_t* data, std::size_t size, DibLayout* layout, std::string* error) {
  if (size < 4) return Fail(error, "The bitmap header is cut short.");
  DibLayout l;
  // Any size but 40 is provisionally taken for the core header, so the comparison below refuses
  // everything except 40 and 12.
  l.header_size = ReadLe32(data) == kDibInfoHeaderSize ? kDibInfoHeaderSize : kDibCoreHeaderSize;
  if (ReadLe32(data) != l.header_size) {
    return Fail(error, "The bitmap header size " + std::to_string(ReadLe32(data)) + " is not supported.");
  }
  if (size < l.header_size) return Fail(error, "The bitmap header is cut short.");
  std::uint16_t planes = 0;
  std::uint32_t size_image = 0;
  if (l.header_size == kDibInfoHeaderSize) {
    const BitmapInfoHeader h = ReadInfoHeader(data);
    l.width = h.width;
    l.height = h.height;
    planes = h.planes;
    l.bit_count = h.bit_count;
    l.compression = h.compression;
    l.colors_used = h.clr_used;
    size_image = h.size_image;
  } else {
    // Core dimensions are unsigned 16-bit values, so they cannot come out negative; compression
    // and the colour count keep their zero defaults.
    l.width = ReadLe16(data + 4);
    l.height = ReadLe16(data + 6);
    planes = ReadLe16(data + 8);
    l.bit_count = ReadLe16(data + 10);
    l.table_entry_bytes = 3;
  }
  // A top-down picture's negative height is refused here too, which is why the file reader makes
  // it positive before parsing.
  if (l.width <= 0 || l.height <= 0) {
    return Fail(error, "The bitmap's width and height must be positive (the header gives " +
                           std::to_string(l.width) + " x " + std::to_string(l.height) + ").");
  }
  if (!DibPixelsWithin(l.width, l.height, kMaxDibPixels, error)) return false;
  if (planes != 1) {
    return Fail(error, "The bitmap has " + std::to_string(planes) + " bit layers; only one is supported.");
  }
  if (!IsSupportedBitCount(l.bit_count)) {
    return Fail(error, "The bit count " + std::to_string(l.bit_count) + " is not supported.");
  }
  if (!CompressionSuits(l.compression, l.bit_count)) {
    return Fail(error, "The compression method " + std::to_string(l.compression) +
                           " is not supported for a bit count of " + std::to_string(l.bit_count) + ".");
  }
  // Must come before the table size is computed, which multiplies this count without a bound of
  // its own.
  if (l.colors_used > MaxTableEntries(l.bit_count)) {
    return Fail(error, "The bitmap lists " + std::to_string(l.colors_used) + " colours; a bit count of " +
                           std::to_string(l.bit_count) + " allows at most " +
                           std::to_string(MaxTableEntries(l.bit_count)) + ".");
  }
  l.mask_bytes = l.compression == kDibCompressionBitFields ? 12 : 0;
  l.table_bytes = DibColorTableBytes(l.header_size, l.bit_count, l.colors_used);
  if (size < l.BitsOffset()) return Fail(error, "The colour table reaches past the end of the bitmap data.");
  l.stride = static_cast<std::size_t>(DibStride(l.bit_count, l.width));
  if (l.IsCompressed()) {
    // The length of run-length data cannot be worked out from the dimensions, so the header has to
    // state it.
    if (size_image == 0) return Fail(error, "The compressed bitmap does not give the size of its data.");
    l.row_bytes = size_image;
  } else {
    // At 32 bits or fewer a padded row takes at most 4 bytes a pixel, so the pixel limit keeps
    // this product within 2^30 bytes.
    l.row_bytes = l.stride * static_cast<std::size_t>(l.height);
  }
  *layout = l;
  return true;
}

bool ParseDib(const std::vector<std::uint8_t>& block, DibLayout* layout, std::string* error) {
  DibLayout l;
  if (!ParseDibHeader(block.data(), block.size(), &l, error)) return false;
  // The subtraction cannot wrap, because ParseDibHeader has made sure the block reaches
  // BitsOffset. Bytes beyond the rows are accepted.
  if (block.size() - l.BitsOffset() < l.row_bytes) {
    return Fail(error, "The pixel rows reach past the end of the bitmap data.");
  }
  *layout = l;
  return true;
}

std::vector<std::uint8_t> CreateDibHeader(int bit_count, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxDibPixels) return {};
  BitmapInfoHeader h;
  h.width = width;
  h.height = height;
  // Counts above 8 all become 24, so asking for 16 or 32 also gives a 24-bit picture.
  h.bit_count = bit_count <= 1 ? 1 : bit_count <= 4 ? 4 : bit_count <= 8 ? 8 : 24;
  const std::size_t table = DibColorTableBytes(h.size, h.bit_count, 0);
  const std::size_t rows = static_cast<std::size_t>(DibStride(h.bit_count, width)) * static_cast<std::size_t>(height);
  // An 8-bit picture of 10 x 10 takes 40 + 1024 + 12 x 10 = 1184 bytes. The table starts all
  // black, and clr_used stays 0, which stands for the full table.
  std::vector<std::uint8_t> block(h.size + table + rows);
  WriteInfoHeader(block.data(), h);
  return block;
}
