#include "imaging/dib_rle.h"

#include <utility>

#include "imaging/dib_pixels.h"
#include "imaging/read_failure.h"

namespace {

// The second byte of a code whose first (the count) is 0; larger values
// start an absolute run of that many pixels.
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfPicture = 1;
constexpr std::uint8_t kMove = 2;

// Pixel i of bytes that hold two pixels each for 4 bits, high nibble first.
std::uint32_t PackedPixel(const std::uint8_t* bytes, std::size_t i, bool four_bits) {
  if (!four_bits) return bytes[i];
  const std::uint8_t pair = bytes[i / 2];
  return i % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

// Where the next pixel goes; the position may leave the picture, whose
// pixels outside are then never written.
class RowCursor {
 public:
  RowCursor(const DibLayout& layout, std::vector<std::uint8_t>& rows) : layout_(layout), rows_(rows) {}

  void Put(std::uint32_t value) {
    if (x_ < static_cast<std::uint64_t>(layout_.width) && !PastLastRow()) {
      WritePixelValue(rows_.data() + y_ * layout_.stride, layout_.bit_count, static_cast<std::size_t>(x_), value);
    }
    ++x_;
  }
  void NextLine() {
    x_ = 0;
    ++y_;
  }
  void Move(std::uint8_t right, std::uint8_t up) {
    x_ += right;
    y_ += up;
  }
  bool PastLastRow() const { return y_ >= static_cast<std::uint64_t>(layout_.height); }

 private:
  const DibLayout& layout_;
  std::vector<std::uint8_t>& rows_;
  std::uint64_t x_ = 0;
  std::uint64_t y_ = 0;
};

}  // namespace

bool ExpandDibRle(const std::uint8_t* data, std::size_t size, const DibLayout& layout, std::vector<std::uint8_t>* rows,
                  std::string* error) {
  const bool four_bits = layout.compression == kDibCompressionRle4;
  std::vector<std::uint8_t> expanded(layout.stride * static_cast<std::size_t>(layout.height), 0);
  RowCursor cursor(layout, expanded);
  const std::string cut_short = "The run-length data of the bitmap ends in the middle of a run.";
  std::size_t at = 0;
  while (!cursor.PastLastRow()) {
    if (size - at < 2) return Fail(error, "The run-length data of the bitmap ends before its last row.");
    const std::uint8_t count = data[at];
    const std::uint8_t value = data[at + 1];
    at += 2;
    if (count > 0) {
      // A 4-bit run alternates the two pixels of its byte.
      for (std::size_t i = 0; i < count; ++i) cursor.Put(PackedPixel(&value, four_bits ? i % 2 : 0, four_bits));
      continue;
    }
    if (value == kEndOfPicture) break;
    if (value == kEndOfLine) {
      cursor.NextLine();
      continue;
    }
    if (value == kMove) {
      if (size - at < 2) return Fail(error, cut_short);
      cursor.Move(data[at], data[at + 1]);
      at += 2;
      continue;
    }
    // An absolute run keeps the stream on 16-bit boundaries.
    const std::size_t bytes = four_bits ? (value + 1u) / 2 : value;
    const std::size_t padded = bytes + bytes % 2;
    if (size - at < padded) return Fail(error, cut_short);
    for (std::size_t i = 0; i < value; ++i) cursor.Put(PackedPixel(data + at, i, four_bits));
    at += padded;
  }
  *rows = std::move(expanded);
  return true;
}
