#include <algorithm>
#include <cstdint>
#include <fstream>
#include <utility>

#include "imaging/dib.h"
#include "imaging/dib_rle.h"
#include "imaging/read_failure.h"
#include "filers/file_object.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint16_t kBmpType = 0x4D42;  // "BM"

// The later forms of the information header that image editors write: the
// same 40 bytes first, then the colour masks and the colour space, which
// the picture's colours do not need.
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;

bool IsLaterInfoHeader(std::uint32_t size) { return size == kV4HeaderSize || size == kV5HeaderSize; }

// A negative height says the rows are stored top row first; the picture
// keeps them bottom-up, as every other bitmap, so the header gives the
// height as positive and the rows are turned over once read.
bool TakeTopDownHeight(std::uint8_t* header) {
  BitmapInfoHeader h = ReadInfoHeader(header);
  if (h.height >= 0 || h.height == INT32_MIN) return false;
  h.height = -h.height;
  WriteInfoHeader(header, h);
  return true;
}

// Some writers give every indexed picture a table of 256 colours, or name
// that many and store fewer. The picture keeps the entries its pixels can
// name; any others lie between its table and its rows, as any gap there.
void CutSurplusColours(std::uint8_t* header) {
  BitmapInfoHeader h = ReadInfoHeader(header);
  if (h.bit_count == 0 || h.bit_count > 8) return;
  const std::uint32_t indexable = 1u << h.bit_count;
  if (h.clr_used <= indexable || h.clr_used > 256) return;
  h.clr_used = indexable;
  WriteInfoHeader(header, h);
}

void TurnRowsOver(std::vector<std::uint8_t>& block, const DibLayout& layout) {
  std::uint8_t* rows = block.data() + layout.BitsOffset();
  for (std::size_t top = 0, bottom = static_cast<std::size_t>(layout.height) - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(rows + top * layout.stride, rows + (top + 1) * layout.stride, rows + bottom * layout.stride);
  }
}

// Run-length rows are expanded as they are read, so that everything that
// takes the picture afterwards (conversion, screen, print) meets plain rows.
bool ExpandRunLengthRows(std::vector<std::uint8_t>& block, DibLayout& layout, std::string* error) {
  std::vector<std::uint8_t> rows;
  if (!ExpandDibRle(block.data() + layout.BitsOffset(), layout.row_bytes, layout, &rows, error)) return false;
  block.resize(layout.BitsOffset());
  block.insert(block.end(), rows.begin(), rows.end());
  BitmapInfoHeader header = ReadInfoHeader(block.data());
  header.compression = kDibCompressionRgb;
  header.size_image = static_cast<std::uint32_t>(rows.size());
  WriteInfoHeader(block.data(), header);
  layout.compression = kDibCompressionRgb;
  layout.row_bytes = rows.size();
  return true;
}

// The 40-byte header in place of a later one at the start of the data
// (which holds all of it), with a bit-field picture's masks kept right
// after it, where the 40-byte header has them; the bytes taken out.
std::uint32_t ShortenLaterHeader(std::vector<std::uint8_t>& data) {
  const std::uint32_t header_size = ReadLe32(data.data());
  const bool masks = ReadInfoHeader(data.data()).compression == kDibCompressionBitFields;
  const std::uint32_t kept = kDibInfoHeaderSize + (masks ? 12 : 0);
  data.erase(data.begin() + kept, data.begin() + header_size);
  WriteLe32(data.data(), kDibInfoHeaderSize);
  return header_size - kept;
}

// The headers, the longest of them, and the largest colour table with its
// masks: enough to judge what the bitmap claims to be.
constexpr std::size_t kLeadingBytes = kFileHeaderSize + kV5HeaderSize + 12 + 4 * 256;

// False (with the reason) when the file's headers already refuse it, such
// as a bitmap of more pixels than the limit or `max_pixels`: judged from its first bytes,
// before the file is read whole. A file whose headers are of another form
// passes, for the full read to name.
bool LeadingHeadersFit(const std::string& path, std::uint64_t max_pixels, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> head(kLeadingBytes);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (head.size() < kFileHeaderSize + 4 || ReadLe16(head.data()) != kBmpType) return true;
  head.erase(head.begin(), head.begin() + kFileHeaderSize);
  const std::uint32_t header_size = ReadLe32(head.data());
  if (IsLaterInfoHeader(header_size)) {
    if (head.size() < header_size) return true;
    ShortenLaterHeader(head);
  } else if (header_size != kDibInfoHeaderSize) {
    return true;
  }
  TakeTopDownHeight(head.data());
  CutSurplusColours(head.data());
  DibLayout layout;
  return ParseDibHeader(head.data(), head.size(), &layout, error) &&
         DibPixelsWithin(layout.width, layout.height, max_pixels, error);
}

}  // namespace

bool CDib::Load(const std::string& path, std::string* error, std::uint64_t max_pixels) {
  if (!LeadingHeadersFit(path, max_pixels, error)) return false;
  FcFile file;
  if (!file.Open(path, kFcOpenRead)) return Fail(error, "Can't open " + path + ".");
  return ReadFile(file, error);
}

// The file header's size and offset are checked against the data instead
// of being trusted: the block is cut to the size the file really holds,
// and rows that follow the colour table at a distance are moved up to it.
bool CDib::ReadFile(FcFile& file, std::string* error) {
  std::uint8_t file_header[kFileHeaderSize];
  if (file.Read(file_header, kFileHeaderSize) != kFileHeaderSize || ReadLe16(file_header) != kBmpType) {
    return Fail(error, "The file is not a BMP file.");
  }
  const std::uint32_t file_size = ReadLe32(file_header + 2);
  const std::int64_t available = file.GetLength() - file.GetPosition();
  if (file_size < kFileHeaderSize + kDibInfoHeaderSize ||
      static_cast<std::int64_t>(file_size - kFileHeaderSize) > available) {
    return Fail(error, "The size in the BMP file header (" + std::to_string(file_size) +
                           " bytes) does not match the file (" + std::to_string(available + kFileHeaderSize) +
                           " bytes).");
  }
  std::vector<std::uint8_t> data(file_size - kFileHeaderSize);
  if (file.Read(data.data(), data.size()) != data.size()) return Fail(error, "The BMP file could not be read.");
  std::uint32_t bits_offset = ReadLe32(file_header + 10);
  const std::uint32_t header_size = ReadLe32(data.data());
  if (IsLaterInfoHeader(header_size)) {
    if (data.size() < header_size || bits_offset < kFileHeaderSize + header_size) {
      return Fail(error, "The bitmap header is cut short.");
    }
    bits_offset -= ShortenLaterHeader(data);
  } else if (header_size != kDibInfoHeaderSize) {
    return Fail(error, "The BMP file's header size " + std::to_string(header_size) +
                           " is not supported; only 40-byte headers and their later forms are read.");
  }
  const bool top_down = TakeTopDownHeight(data.data());
  CutSurplusColours(data.data());
  DibLayout layout;
  if (!ParseDibHeader(data.data(), data.size(), &layout, error)) return false;
  if (bits_offset < kFileHeaderSize + layout.BitsOffset()) {
    return Fail(error, "The offset of the pixel rows (" + std::to_string(bits_offset) +
                           ") points into the bitmap header or colour table.");
  }
  const std::size_t rows_at = bits_offset - kFileHeaderSize;
  if (rows_at > data.size() || data.size() - rows_at < layout.row_bytes) {
    return Fail(error, "The pixel rows reach past the end of the BMP file.");
  }
  data.erase(data.begin() + static_cast<std::ptrdiff_t>(layout.BitsOffset()),
             data.begin() + static_cast<std::ptrdiff_t>(rows_at));
  data.resize(layout.BlockSize());
  if (layout.IsCompressed() && !ExpandRunLengthRows(data, layout, error)) return false;
  if (top_down) TurnRowsOver(data, layout);

  BitmapInfoHeader header = ReadInfoHeader(data.data());
  if (header.clr_used == 0 && header.bit_count <= 8) header.clr_used = 1u << header.bit_count;
  if (header.size_image == 0) header.size_image = static_cast<std::uint32_t>(layout.row_bytes);
  WriteInfoHeader(data.data(), header);
  return SetMemory(std::move(data), error);
}

bool CDib::WriteFile(FcFile& file) {
  if (IsEmpty() || layout_.header_size != kDibInfoHeaderSize) return false;
  BitmapInfoHeader header = ReadInfoHeader(memory_.data());
  if (!layout_.IsCompressed()) header.size_image = static_cast<std::uint32_t>(layout_.row_bytes);
  WriteInfoHeader(memory_.data(), header);

  std::uint8_t file_header[kFileHeaderSize] = {};
  WriteLe16(file_header, kBmpType);
  WriteLe32(file_header + 2, static_cast<std::uint32_t>(kFileHeaderSize + layout_.BlockSize()));
  WriteLe32(file_header + 10, static_cast<std::uint32_t>(kFileHeaderSize + layout_.BitsOffset()));
  try {
    file.Write(file_header, kFileHeaderSize);
    file.Write(memory_.data(), layout_.BlockSize());
  } catch (const FcFileException&) {
    return false;
  }
  return true;
}

bool CDib::Serialize(FcFile& file, bool loading) { return loading ? ReadFile(file) : WriteFile(file); }
