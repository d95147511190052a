#include "display/placed_glyphs.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The same bits: a y of -0 or a differently rounded one is no longer the
// line's y.
bool SameY(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

void FcPlacedGlyphs::Rebuild(std::uint32_t room, bool ownYs) {
  const std::size_t bytes = room * (sizeof(Glyph) + (ownYs ? sizeof(double) : 0));
  std::unique_ptr<std::byte[]> block(new std::byte[bytes]);
  auto* glyphs = reinterpret_cast<Glyph*>(block.get());
  auto* ys = reinterpret_cast<double*>(block.get() + room * sizeof(Glyph));
  if (size_ > 0) std::memcpy(glyphs, Glyphs(), size_ * sizeof(Glyph));
  if (ownYs && OwnYs()) std::memcpy(ys, Ys(), size_ * sizeof(double));
  if (ownYs && !OwnYs()) std::fill(ys, ys + size_, sharedY_);
  block_ = std::move(block);
  room_ = room | (ownYs ? kOwnYs : 0);
}

void FcPlacedGlyphs::Reserve(std::size_t count) {
  if (count > Room()) Rebuild(static_cast<std::uint32_t>(count), OwnYs());
}

void FcPlacedGlyphs::Add(const PointChain* outline, const FcPoint2d& origin) {
  if (size_ == 0 && !OwnYs()) sharedY_ = origin.y;
  const bool leavesLine = !OwnYs() && !SameY(origin.y, sharedY_);
  if (size_ == Room() || leavesLine) Rebuild(size_ == Room() ? std::max(1u, 2 * Room()) : Room(), OwnYs() || leavesLine);
  Glyphs()[size_] = {outline, origin.x};
  if (OwnYs()) Ys()[size_] = origin.y;
  ++size_;
}

void FcPlacedGlyphs::MoveOrigins(const std::vector<FcPoint2d>& origins) {
  const bool oneLine = std::all_of(origins.begin(), origins.end(),
                                   [&](const FcPoint2d& origin) { return SameY(origin.y, origins.front().y); });
  if (!oneLine && !OwnYs()) Rebuild(Room(), true);
  if (oneLine && OwnYs()) Rebuild(Room(), false);
  for (std::size_t i = 0; i < size_ && i < origins.size(); ++i) {
    Glyphs()[i].x = origins[i].x;
    if (OwnYs()) Ys()[i] = origins[i].y;
  }
  if (oneLine && !origins.empty()) sharedY_ = origins.front().y;
}
