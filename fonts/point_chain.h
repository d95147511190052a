#pragma once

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

  int kind = kFilled;
  // Its number while a display list names it by one.
  OutlineNumber number;
  // All points of all contours, contour after contour.
  std::vector<FcPoint2d> points;
  // The number of points of each closed contour, in order.
  std::vector<int> contourSizes;
  // Points added since the last contour was closed; they are not drawn.
  int openCount = 0;
  // -1 draws in the current colour.
  std::int16_t colour = -1;
  // The next node of a text's chain list; not owned.
  PointChain* next = nullptr;
  // The shared outline the points are a placed copy of, and the matrix
  // that places it: a sink that keeps placed outlines draws the glyph from
  // them and holds no copy of its points. Transform and Scale keep the
  // matrix in step; adding points makes the points the node's own (null).
  std::shared_ptr<const PointChain> shape;
  FcMatrix2d shapePlacement;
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
  // Makes the node a copy of the shared outline, placed as it stands.
  void CopyShape(std::shared_ptr<const PointChain> outline);
  // Releases the points, contours and shape; kind, colour and next stay.
  void Free();
  // Releases the node's arrays and, when asked, the node itself (allocated
  // with new).
  static void Delete(PointChain* node, bool freeNode);

  int PointCount() const { return static_cast<int>(points.size()); }
  int ContourCount() const { return static_cast<int>(contourSizes.size()); }
  // The room reserved for points.
  int PointCapacity() const { return static_cast<int>(points.capacity()); }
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
