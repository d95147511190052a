#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/point2d.h"

// The glyphs of one text, each the number of its outline (OutlineNumber)
// and the origin it is placed at, in one block of memory. The glyphs of a
// line of text that is not rotated all stand at one y: while they do, the
// y is kept once. A number below 65536 takes 2 bytes. The block starts
// with the first glyph's origin; the x (and the y, for ys of their own) of
// each glyph after it is kept as the difference of its bits from the
// first's, in 6 bytes while every glyph's difference fits, as it does for
// a text that stands away from the drawing's origin; else in 8. A text on
// one line thus holds 8 bytes a glyph instead of 16. The linear part of the
// first glyph's matrix follows the first origin: 8 bytes while it scales
// both axes alike, as most texts' does, 32 else. The origins and the part
// come back exactly as they were given.
class FcPlacedGlyphs {
 public:
  // The linear part of a glyph's matrix (it has no translation).
  struct Linear {
    double a = 1.0;
    double b = 0.0;
    double d = 0.0;
    double e = 1.0;
  };

  FcPlacedGlyphs() = default;
  FcPlacedGlyphs(const FcPlacedGlyphs&) = delete;
  FcPlacedGlyphs& operator=(const FcPlacedGlyphs&) = delete;

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // Room for count glyphs in all, so that a text placed glyph by glyph
  // holds no spare.
  void Reserve(std::size_t count);
  void Add(std::uint32_t outline, const FcPoint2d& origin);
  std::uint32_t OutlineOf(std::size_t glyph) const;
  FcPoint2d OriginOf(std::size_t glyph) const;
  // The identity until set.
  Linear FirstLinear() const;
  void SetFirstLinear(const Linear& linear);
  // Gives every glyph a new origin, one per glyph in order.
  void MoveOrigins(const std::vector<FcPoint2d>& origins);
  // Whether each glyph keeps a y of its own.
  bool OwnYs() const { return (room_ & kOwnYs) != 0; }
  // The bytes a glyph after the first takes in the block.
  std::size_t BytesPerGlyph() const;

 private:
  // The form of the block, in the high bits of room_.
  static constexpr std::uint32_t kOwnYs = 1u << 31;
  static constexpr std::uint32_t kWideNumbers = 1u << 30;
  static constexpr std::uint32_t kFullXs = 1u << 29;
  static constexpr std::uint32_t kFullYs = 1u << 28;
  static constexpr std::uint32_t kFullLinear = 1u << 27;
  static constexpr std::uint32_t kForms = kOwnYs | kWideNumbers | kFullXs | kFullYs | kFullLinear;

  // Where each column starts in a block of the room and form.
  struct Columns {
    std::size_t xs = 0;
    std::size_t ys = 0;
    std::size_t numbers = 0;
    std::size_t bytes = 0;
  };
  static Columns ColumnsOf(std::uint32_t room, std::uint32_t form);
  // The form a glyph needs in a block whose first glyph stands at first.
  static std::uint32_t FormFor(std::uint32_t outline, const FcPoint2d& origin, const FcPoint2d& first);
  // Writes the glyph at the index in the block's form, which holds it.
  void Write(std::size_t glyph, std::uint32_t outline, const FcPoint2d& origin);
  // Writes the glyphs and the linear part into a new block of the room and
  // form.
  void Rebuild(std::uint32_t room, std::uint32_t form, const std::vector<std::uint32_t>& outlines,
               const std::vector<FcPoint2d>& origins, const Linear& linear);
  void Rebuild(std::uint32_t room, std::uint32_t form);
  void WriteLinear(const Linear& linear);
  std::uint32_t Room() const { return room_ & ~kForms; }
  std::uint32_t Form() const { return room_ & kForms; }
  // The first glyph's origin, at the start of the block.
  FcPoint2d First() const;

  std::unique_ptr<std::byte[]> block_;
  std::uint32_t size_ = 0;
  // The room in glyphs, and the form.
  std::uint32_t room_ = 0;
};
