#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/matrix2d.h"
#include "display/drawn_as_parts.h"
#include "display/placed_glyphs.h"
#include "fonts/outline_numbers.h"
#include "fonts/point_chain.h"

// The glyphs of a text, each a shared outline placed by a matrix: the
// display list holds where every glyph goes, not a copy of its points, so
// a drawing of many texts holds each character's points once. The points
// are placed when the primitive is drawn, printed or picked, and drawn as
// a text's strokes and filled rings are: the strokes of consecutive stroke
// glyphs as one set, the rings of consecutive filled glyphs whose boxes
// stay apart as one set filled even-odd. It keeps no device cache: a
// redraw places the points again.
class FcDsPlacedOutlines : public FcDsDrawnAsParts {
 public:
  // One glyph: its outline and the translation of the matrix that places
  // it. The linear part is the primitive's (the glyphs of a text mostly
  // share one), so that a glyph costs no more than these, and less on a
  // line of text that is not rotated (FcPlacedGlyphs).
  struct Placed {
    const PointChain* outline = nullptr;
    FcPoint2d origin;
  };

  using FcDsDrawnAsParts::FcDsDrawnAsParts;

  void Reserve(std::size_t count) { placed_.Reserve(count); }
  // Adds the outline placed by the matrix. One without drawn contours, or
  // whose placed points are not all finite, is left out, as a primitive of
  // its own would be.
  void Add(const std::shared_ptr<const PointChain>& outline, const FcMatrix2d& matrix);
  std::size_t GetGlyphCount() const { return placed_.Size(); }
  Placed GetPlaced(std::size_t glyph) const { return {&OutlineAt(glyph), placed_.OriginOf(glyph)}; }
  // Whether the glyphs keep a y each rather than one for all.
  bool GlyphsKeepOwnYs() const { return placed_.OwnYs(); }
  // The matrix that places the index-th glyph.
  FcMatrix2d MatrixOf(std::size_t glyph) const;

  void Transform(const FcMatrix2d& matrix) override;

  // The placed glyphs as the primitives a copy of their points would make
  // (strokes and rings).
  void ForEachPart(const std::function<void(FcDsEntity& part)>& visit) const override;

 protected:
  // With the device calls of the parts, for a point that is finite and a
  // contour of a size that is not negative, which the parts handle.
  bool DrawWhollyInView(FcDisplaySurface& surface) override;

 private:
  using Linear = FcPlacedGlyphs::Linear;
  // What few texts need: the linear parts after the first, for a text
  // whose glyphs are placed by more than one (an MTEXT's stacked
  // fractions, a block reference's shear), and the owners after the first.
  struct Rarer {
    std::vector<Linear> linears;
    // Per glyph: 0 for the first linear part, i for linears[i - 1]; empty
    // while there is one.
    std::vector<std::uint32_t> glyphLinear;
    std::vector<std::shared_ptr<const PointChain>> owners;
  };

  // The glyph's outline, which the owners keep listed.
  const PointChain& OutlineAt(std::size_t glyph) const { return *OutlineOfNumber(placed_.OutlineOf(glyph)); }
  // The index-th linear part of LinearIndexOf.
  Linear LinearAt(std::uint32_t index) const;
  void ExtendExtents(std::size_t glyph);
  // The index of the linear part among the primitive's, added when new.
  std::uint32_t LinearIndexOf(const Linear& linear);
  // Keeps the outline's owner unless one of the glyphs' owners is it.
  void KeepOwnerOf(const std::shared_ptr<const PointChain>& outline);
  Rarer& MakeRarer();

  // The glyphs and the first linear part.
  FcPlacedGlyphs placed_;
  // What keeps the glyphs' outlines alive, each owner once: the glyphs of
  // one font share one.
  std::shared_ptr<const PointChain> firstOwner_;
  std::unique_ptr<Rarer> rarer_;
};

// While one is open on a thread, each glyph outline that thread draws wholly
// in view is measured (its box and drawn points) once: a full redraw of a
// drawing of many texts draws the same few hundred outlines a million
// times. For a pass during which the display list stays as it is, so that
// the outlines it measured stay alive.
class FcOutlineBoxScope {
 public:
  FcOutlineBoxScope();
  ~FcOutlineBoxScope();
  FcOutlineBoxScope(const FcOutlineBoxScope&) = delete;
  FcOutlineBoxScope& operator=(const FcOutlineBoxScope&) = delete;

  struct Boxes;

 private:
  std::unique_ptr<Boxes> boxes_;
  Boxes* previous_;
};

// One primitive for the glyph nodes, each placed by its shape placement and
// then by the surface's block-reference matrix; nodes without a shape are
// left out.
void AddPlacedOutlinesToSurface(FcDisplaySurface* surface, const PointChain* nodes, std::size_t count,
                                FcHandle handle, int partTag);
