#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/matrix2d.h"
#include "core/point2d.h"
#include "fonts/outline_numbers.h"

// The outline of one glyph (or of one piece of text decoration) as points
// divided into contours: what the fonts hand to the text engines. Glyph
// units put a font's cap height (the shape font's "above", or the top of a
// TrueType capital "A") at 100, x along the baseline from the glyph origin.
struct PointChain {
  // Closed rings that are filled (TrueType glyphs).
  static constexpr int kFilled = 0;
  // Open polylines drawn as lines (shape-font glyphs, decorations).
  static constexpr int kStrokes = 1;
  // The mode of AddPoint that also closes the contour.
  static constexpr int kCloseContour = 2;
  // The transforms and scales a lent outline's points wait for before the
  // node makes a copy of them: a TrueType glyph scaled, laid out,
  // mirrored and placed takes four.
  static constexpr int kPendingSteps = 4;

  int kind = kFilled;
  // Its number while a display list names it by one.
  OutlineNumber number;
  // Points added since the last contour was closed; they are not drawn.
  int openCount = 0;
  // -1 draws in the current colour.
  std::int16_t colour = -1;

 private:
  // Beside the colour, in room the node's alignment leaves: the steps
  // waiting for a lent outline's points, -1 while the points are the
  // node's own, and which of them are scales.
  mutable std::int8_t pendingCount_ = -1;
  std::uint8_t scaleSteps_ = 0;

 public:
  // The next node of a text's chain list; not owned.
  PointChain* next = nullptr;
  // The extents of the points, kept while every change of them placed the
  // box too (PlacesBoxExactly): a glyph copied from an outline measured
  // once (MeasureOutline) and placed by scales and moves along the axes is
  // measured without a walk through its points.
  struct Box {
    FcPoint2d min;
    FcPoint2d max;
    bool known = false;
    // After a scale a zero of the box may have the other sign than the
    // points' extent, whose sign follows the order of the points; a move
    // along the axes makes every zero the same again.
    bool zeroSignsLoose = false;
  };
  Box placedBox;

  // No points, no contours, kind filled, colour -1, no next node.
  void Init();
  // Room for n more points, grown in steps of 64 (n + 64 for a larger n),
  // so that emitting a glyph does not allocate per point.
  void Grow(int n);
  // Appends a point; the mode kCloseContour also closes the contour.
  void AddPoint(int mode, double x, double y);
  void CloseContour();
  // Applies the matrix to every point; returns the point count.
  int Transform(const FcMatrix2d& m);
  // Multiplies every coordinate; returns the point count.
  int Scale(double factor);
  // The smallest and largest coordinates; all 0 without points.
  void GetExtents(FcPoint2d& min, FcPoint2d& max) const;
  // Measures the points once for the glyphs that share the chain as their
  // outline; a chain with a point that is not finite stays unmeasured.
  void MeasureOutline();
  // Makes the node the shared outline, placed as it stands. The node
  // borrows the outline's points and contours instead of copying them:
  // its transforms and scales wait as steps until a reader asks for the
  // points, and a sink that keeps placed outlines never does. The outline
  // itself must hold points of its own and not change while lent.
  void CopyShape(std::shared_ptr<const PointChain> outline);
  // Takes the other node's points, contours, shape and box, lent or not;
  // kind, colour and next stay.
  void TakeOutlineOf(PointChain& other);
  // Releases the points, contours and shape; kind, colour and next stay.
  void Free();
  // Releases the node's arrays and, when asked, the node itself (allocated
  // with new).
  static void Delete(PointChain* node, bool freeNode);

  // All points of all contours, contour after contour. A node that borrows
  // its outline places a copy of the outline's points at the first call;
  // like any change, that is for the thread that owns the node.
  const std::vector<FcPoint2d>& Points() const {
    if (PointsLent()) OwnPoints();
    return points_;
  }
  // The number of points of each closed contour, in order.
  const std::vector<int>& ContourSizes() const { return shape_ != nullptr ? shape_->ContourSizes() : contourSizes_; }
  // The shared outline the points are a placed copy of, and the matrix
  // that places it: a sink that keeps placed outlines draws the glyph from
  // them and holds no copy of its points. Transform and Scale keep the
  // matrix in step; adding points makes the points the node's own (null).
  const std::shared_ptr<const PointChain>& Shape() const { return shape_; }
  FcMatrix2d ShapePlacement() const;
  // Whether the points are still the outline's, waiting for their steps.
  bool PointsLent() const { return pendingCount_ >= 0; }

  int PointCount() const { return PointsLent() ? shape_->PointCount() : static_cast<int>(points_.size()); }
  int ContourCount() const { return static_cast<int>(ContourSizes().size()); }
  // The room reserved for points.
  int PointCapacity() const { return static_cast<int>(points_.capacity()); }

 private:
  // Calls visit with each point as the pending steps place it.
  template <typename Visit>
  void ForEachPoint(Visit visit) const;
  // Gives the node its own copy of the points, placed.
  void OwnPoints() const;
  void OwnContours();
  // Queues a step while the points are lent and there is room; false once
  // the points are the node's own.
  bool Defer(const FcMatrix2d& m, bool scale);

  mutable std::vector<FcPoint2d> points_;
  std::vector<int> contourSizes_;
  std::shared_ptr<const PointChain> shape_;
  // While the points are lent, the steps waiting for them, oldest first (a
  // scale as its matrix); their product places the shape. Once the points
  // are the node's own, the first holds the shape's placement.
  mutable std::array<FcMatrix2d, kPendingSteps> pending_;
};

// Whether the matrix places the box of points exactly where the box of the
// placed points lies: a scale and move along the axes rounds each
// coordinate in an order-keeping way (a mirror turns the order round). Its
// numbers must be finite, and a move by -0 would leave the sign of a zero
// to the order of the points.
bool PlacesBoxExactly(const FcMatrix2d& m);

// The advance width of the glyph a font lacks.
inline constexpr double kMissingGlyphAdvance = 60.0;

// Replaces the node's contents by a question mark in strokes on the 0..100
// grid: what a character the font lacks draws.
void MakeMissingGlyph(PointChain& node);
