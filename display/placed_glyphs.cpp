/*
 * Packs glyphs into one block of bytes and reads them back bit for bit. room_ holds both the room
 * and the form bits, and ColumnsOf turns the two into column offsets that reading and writing
 * share, so room_ must match the block at all times. Add and SetFirstLinear write in place while
 * the form holds the new value, and otherwise go through Rebuild, which lays out a new block.
 * Coordinates are coded against the first glyph's origin, so that origin has to be written before
 * the others.
 */
#include "display/placed_glyphs.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/thread_lent_vector.h"

namespace {

constexpr std::size_t kFirstBytes = sizeof(FcPoint2d);
constexpr std::size_t kScaleBytes = sizeof(double);
constexpr std::size_t kShortBytes = 6;
// 2^47: six bytes hold differences from -2^47 to 2^47 - 1.
constexpr std::int64_t kShortLimit = std::int64_t{1} << (8 * kShortBytes - 1);

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// The same bits: a y of -0 or a differently rounded one is no longer the
// line's y.
bool SameY(double a, double b) { return Bits(a) == Bits(b); }

// The difference of the bits, which gives the value back from the base's
// bits whatever the two are.
std::int64_t BitsApart(double value, double base) { return static_cast<std::int64_t>(Bits(value) - Bits(base)); }

// Nearness is counted in steps between doubles, not in units. From a base of 1024 a step up is
// 2^-42, so 1055 fits, while 1056 is exactly 2^47 steps away and does not.
bool FitsShort(double value, double base) {
  const std::int64_t apart = BitsApart(value, base);
  return apart >= -kShortLimit && apart < kShortLimit;
}

void WriteCoordinate(std::byte* column, std::size_t glyph, bool full, double value, double base) {
  if (full) {
    std::memcpy(column + glyph * sizeof(double), &value, sizeof(double));
    return;
  }
  const auto apart = static_cast<std::uint64_t>(BitsApart(value, base));
  std::byte* at = column + glyph * kShortBytes;
  // Lowest byte first, whatever the machine's byte order. The top two bytes are dropped: for a
  // difference that fits they only repeat the sign.
  for (std::size_t i = 0; i < kShortBytes; ++i) at[i] = static_cast<std::byte>(apart >> (8 * i));
}

double ReadCoordinate(const std::byte* column, std::size_t glyph, bool full, double base) {
  if (full) {
    double value;
    std::memcpy(&value, column + glyph * sizeof(double), sizeof(double));
    return value;
  }
  const std::byte* at = column + glyph * kShortBytes;
  std::uint64_t apart = 0;
  for (std::size_t i = 0; i < kShortBytes; ++i) apart |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  // Sign-extended from the top bit written.
  constexpr unsigned kUnused = 64 - 8 * kShortBytes;
  // A difference of -1 is read as 0x0000FFFFFFFFFFFF; shifting it up 16 bits and back down as a
  // signed number fills the top with ones again. Without this, values below the base would come
  // back wrong.
  apart = static_cast<std::uint64_t>(static_cast<std::int64_t>(apart << kUnused) >> kUnused);
  return std::bit_cast<double>(Bits(base) + apart);
}

}  // namespace

// The numbers column has an entry for every glyph, the x and y columns one fewer. With a 16-byte
// origin, room 4 and no form bits: xs at 24, ys and numbers both at 42, 50 bytes in all. Columns
// may start at odd alignments, which is why values are moved with memcpy.
FcPlacedGlyphs::Columns FcPlacedGlyphs::ColumnsOf(std::uint32_t room, std::uint32_t form) {
  const std::size_t xBytes = (form & kFullXs) != 0 ? sizeof(double) : kShortBytes;
  const std::size_t yBytes = (form & kOwnYs) == 0 ? 0 : (form & kFullYs) != 0 ? sizeof(double) : kShortBytes;
  const std::size_t numberBytes = (form & kWideNumbers) != 0 ? sizeof(std::uint32_t) : sizeof(std::uint16_t);
  // The first glyph's origin is the block's start, not a column's.
  const std::size_t after = room == 0 ? 0 : room - 1;
  Columns columns;
  columns.xs = kFirstBytes + ((form & kFullLinear) != 0 ? sizeof(Linear) : kScaleBytes);
  columns.ys = columns.xs + after * xBytes;
  columns.numbers = columns.ys + after * yBytes;
  columns.bytes = columns.numbers + room * numberBytes;
  return columns;
}

// Subtracting the two sizes cancels the head of the block: 6 + 2 = 8 bytes in the narrowest form,
// 8 + 8 + 4 = 20 in the widest.
std::size_t FcPlacedGlyphs::BytesPerGlyph() const {
  return ColumnsOf(2, Form()).bytes - ColumnsOf(1, Form()).bytes;
}

FcPoint2d FcPlacedGlyphs::First() const {
  FcPoint2d first;
  std::memcpy(&first, block_.get(), sizeof(first));
  return first;
}

std::uint32_t FcPlacedGlyphs::OutlineOf(std::size_t glyph) const {
  const std::byte* numbers = block_.get() + ColumnsOf(Room(), Form()).numbers;
  if ((room_ & kWideNumbers) != 0) {
    std::uint32_t number;
    std::memcpy(&number, numbers + glyph * sizeof(number), sizeof(number));
    return number;
  }
  std::uint16_t number;
  std::memcpy(&number, numbers + glyph * sizeof(number), sizeof(number));
  return number;
}

FcPoint2d FcPlacedGlyphs::OriginOf(std::size_t glyph) const {
  const FcPoint2d first = First();
  if (glyph == 0) return first;
  // Glyph 1 has entry 0 in the coordinate columns, hence glyph - 1 here and in Write.
  const Columns columns = ColumnsOf(Room(), Form());
  const double x = ReadCoordinate(block_.get() + columns.xs, glyph - 1, (room_ & kFullXs) != 0, first.x);
  if (!OwnYs()) return {x, first.y};
  return {x, ReadCoordinate(block_.get() + columns.ys, glyph - 1, (room_ & kFullYs) != 0, first.y)};
}

// kFullYs is set only along with kOwnYs, so forms of several glyphs can be combined with a plain
// or.
std::uint32_t FcPlacedGlyphs::FormFor(std::uint32_t outline, const FcPoint2d& origin, const FcPoint2d& first) {
  std::uint32_t form = outline > UINT16_MAX ? kWideNumbers : 0;
  if (!FitsShort(origin.x, first.x)) form |= kFullXs;
  if (SameY(origin.y, first.y)) return form;
  form |= kOwnYs;
  if (!FitsShort(origin.y, first.y)) form |= kFullYs;
  return form;
}

void FcPlacedGlyphs::Write(std::size_t glyph, std::uint32_t outline, const FcPoint2d& origin) {
  const Columns columns = ColumnsOf(Room(), Form());
  std::byte* numbers = block_.get() + columns.numbers;
  if ((room_ & kWideNumbers) != 0) {
    std::memcpy(numbers + glyph * sizeof(outline), &outline, sizeof(outline));
  } else {
    const auto narrow = static_cast<std::uint16_t>(outline);
    std::memcpy(numbers + glyph * sizeof(narrow), &narrow, sizeof(narrow));
  }
  if (glyph == 0) {
    std::memcpy(block_.get(), &origin, sizeof(origin));
    return;
  }
  const FcPoint2d first = First();
  WriteCoordinate(block_.get() + columns.xs, glyph - 1, (room_ & kFullXs) != 0, origin.x, first.x);
  if (OwnYs()) WriteCoordinate(block_.get() + columns.ys, glyph - 1, (room_ & kFullYs) != 0, origin.y, first.y);
}

// room must be at least the number of outlines. room_ is set before anything is written, since
// WriteLinear and Write take the layout from it. The arguments must not point into the old block,
// which is freed first.
void FcPlacedGlyphs::Rebuild(std::uint32_t room, std::uint32_t form, const std::vector<std::uint32_t>& outlines,
                             const std::vector<FcPoint2d>& origins, const Linear& linear) {
  block_.reset(new std::byte[ColumnsOf(room, form).bytes]);
  room_ = room | form;
  WriteLinear(linear);
  for (std::size_t i = 0; i < outlines.size(); ++i) Write(i, outlines[i], origins[i]);
}

// Everything is read out under the old form, the linear part too, before the other overload
// replaces the block.
void FcPlacedGlyphs::Rebuild(std::uint32_t room, std::uint32_t form) {
  ThreadLentVector<std::uint32_t> outlines;
  ThreadLentVector<FcPoint2d> origins;
  for (std::size_t i = 0; i < size_; ++i) {
    outlines->push_back(OutlineOf(i));
    origins->push_back(OriginOf(i));
  }
  Rebuild(room, form, *outlines, *origins, FirstLinear());
}

FcPlacedGlyphs::Linear FcPlacedGlyphs::FirstLinear() const {
  if (block_ == nullptr) return {};
  const std::byte* at = block_.get() + kFirstBytes;
  Linear linear;
  if ((room_ & kFullLinear) != 0) {
    std::memcpy(&linear, at, sizeof(linear));
    return linear;
  }
  std::memcpy(&linear.a, at, sizeof(linear.a));
  linear.e = linear.a;
  return linear;
}

void FcPlacedGlyphs::WriteLinear(const Linear& linear) {
  std::byte* at = block_.get() + kFirstBytes;
  if ((room_ & kFullLinear) != 0) {
    std::memcpy(at, &linear, sizeof(linear));
    return;
  }
  std::memcpy(at, &linear.a, sizeof(linear.a));
}

void FcPlacedGlyphs::SetFirstLinear(const Linear& linear) {
  // The same bits, and zeros that are not -0, so that the scale alone
  // gives back the very part.
  const bool scale = Bits(linear.a) == Bits(linear.e) && Bits(linear.b) == 0 && Bits(linear.d) == 0;
  const std::uint32_t form = scale ? Form() & ~kFullLinear : Form() | kFullLinear;
  // With no block yet, this makes one of room 0 that holds just the head, so the linear part can
  // be set before any glyph is added.
  if (block_ == nullptr || form != Form()) Rebuild(Room(), form);
  WriteLinear(linear);
}

void FcPlacedGlyphs::Reserve(std::size_t count) {
  if (count > Room()) Rebuild(static_cast<std::uint32_t>(count), Form());
}

void FcPlacedGlyphs::Add(std::uint32_t outline, const FcPoint2d& origin) {
  // The first glyph is measured against itself, so only its number can ask for a wider form. Bits
  // are added to the current form and not taken away.
  const std::uint32_t form = Form() | FormFor(outline, origin, size_ == 0 ? origin : First());
  // Room grows 1, 2, 4, 8 when full; a change of form alone keeps the room.
  if (size_ == Room() || form != Form()) Rebuild(size_ == Room() ? std::max(1u, 2 * Room()) : Room(), form);
  Write(size_, outline, origin);
  ++size_;
}

// Needs at least Size() origins. The form starts from zero, so glyphs brought back to one y give
// up their y column; only the linear part's bit is carried over. A new block is written even if
// the form stays, as the differences hang on the first origin.
void FcPlacedGlyphs::MoveOrigins(const std::vector<FcPoint2d>& origins) {
  ThreadLentVector<std::uint32_t> outlines;
  std::uint32_t form = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    outlines->push_back(OutlineOf(i));
    form |= FormFor((*outlines)[i], origins[i], origins.front());
  }
  Rebuild(Room(), form | (Form() & kFullLinear), *outlines, origins, FirstLinear());
}
