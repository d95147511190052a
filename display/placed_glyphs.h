#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/point2d.h"

struct PointChain;

// The glyphs of one text, each an outline and the origin it is placed at,
// in one block of memory. The glyphs of a line of text that is not rotated
// all stand at one y: while they do, the y is kept once and a glyph holds
// its outline and x alone, two thirds of what it would otherwise take. The
// origins come back exactly as they were given.
class FcPlacedGlyphs {
 public:
  FcPlacedGlyphs() = default;
  FcPlacedGlyphs(const FcPlacedGlyphs&) = delete;
  FcPlacedGlyphs& operator=(const FcPlacedGlyphs&) = delete;

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // Room for count glyphs in all, so that a text placed glyph by glyph
  // holds no spare.
  void Reserve(std::size_t count);
  void Add(const PointChain* outline, const FcPoint2d& origin);
  const PointChain* OutlineOf(std::size_t glyph) const { return Glyphs()[glyph].outline; }
  FcPoint2d OriginOf(std::size_t glyph) const { return {Glyphs()[glyph].x, OwnYs() ? Ys()[glyph] : sharedY_}; }
  // Gives every glyph a new origin, one per glyph in order.
  void MoveOrigins(const std::vector<FcPoint2d>& origins);
  // Whether each glyph keeps a y of its own.
  bool OwnYs() const { return (room_ & kOwnYs) != 0; }

 private:
  struct Glyph {
    const PointChain* outline;
    double x;
  };
  static constexpr std::uint32_t kOwnYs = 1u << 31;

  std::uint32_t Room() const { return room_ & ~kOwnYs; }
  Glyph* Glyphs() const { return reinterpret_cast<Glyph*>(block_.get()); }
  // The ys follow the room of the glyphs in the same block.
  double* Ys() const { return reinterpret_cast<double*>(block_.get() + Room() * sizeof(Glyph)); }
  // Moves the glyphs into a block of the room, with a y each when ownYs.
  void Rebuild(std::uint32_t room, bool ownYs);

  std::unique_ptr<std::byte[]> block_;
  std::uint32_t size_ = 0;
  // The room in glyphs, and kOwnYs.
  std::uint32_t room_ = 0;
  double sharedY_ = 0.0;
};
