#pragma once

#include <functional>
#include <memory>

#include "core/matrix2d.h"
#include "core/point2d.h"
#include "display/drawn_as_parts.h"

struct FcDashPattern;
class FcViewTransform;

// True when the pattern, scaled, is at most 3 pixels long in the view: its
// dashes would merge into a line there, so the line is drawn solid.
bool PatternMergesInView(const FcViewTransform& view, const FcDashPattern& pattern, double linetypeScale);

// A line broken into the dashes of its linetype. The display list holds
// the line and its pattern rather than the points of every dash: the
// dashes are laid out again whenever the line is drawn, printed or picked,
// by the same steps and so on the same points as at the regen.
//
// The line keeps its linetype's pattern, as the ray does: the linetype's
// record may go (an undo replaces the drawing's records) while the line is
// still in the list, and a change of the pattern regenerates the drawing.
//
// On the screen a pattern that merges in the view draws the line solid, as
// a ray's does: a long line of such a pattern would otherwise lay out
// hundreds of dashes at every paint, each a fraction of a pixel. Whether it
// merges is asked at each paint, so a zoom shows the dashes again without a
// regen. A print or an export lays out every dash.
class FcDsDashedLine : public FcDsDrawnAsParts {
 public:
  // The extents are those of the parts; a line whose pattern gives none
  // is empty and draws nothing. A line for a print or an export draws
  // every dash whatever the view.
  FcDsDashedLine(FcHandle entityHandle, int partTag, const FcPoint2d& first, const FcPoint2d& second,
                 std::shared_ptr<const FcDashPattern> pattern, double linetypeScale, bool forOutput);

  bool IsEmpty() const { return !extentsValid; }

  void Draw(FcDisplaySurface& surface) override;

  // Moves the ends; the pattern is laid out again along the moved line.
  void Transform(const FcMatrix2d& matrix) override;

  // The dashes as the primitives a copy of them would make: a set of
  // strokes for the dashes between two dots, a point for each dot.
  void ForEachPart(const std::function<void(FcDsEntity& part)>& visit) const override;

  FcPoint2d first;
  FcPoint2d second;

 private:
  void CacheExtentsOfParts();

  std::shared_ptr<const FcDashPattern> pattern_;
  double linetypeScale_;
  bool forOutput_;
};
