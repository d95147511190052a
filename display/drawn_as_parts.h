#pragma once

#include <functional>

#include "display/display_primitives.h"

// A primitive that keeps less than it draws: its parts (sets of strokes,
// rings, points) are made again whenever it is drawn, printed or picked,
// and drawn as a copy of them held in the list would be. It keeps its box
// and no device cache.
class FcDsDrawnAsParts : public FcDsCachedBox {
 public:
  using FcDsCachedBox::FcDsCachedBox;

  void Draw(FcDisplaySurface& surface) override;
  void DrawRotated(FcDisplaySurface& surface) override;
  // Nothing while the primitive has no parts.
  void GetExtents(FcPoint2d& min, FcPoint2d& max) override;
  bool CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) override;

  // Hands the parts to the visitor, in order, each with this primitive's
  // colour, visibility and state (Dress). A part lives until the visit
  // returns.
  virtual void ForEachPart(const std::function<void(FcDsEntity& part)>& visit) const = 0;

 protected:
  void Dress(FcDsEntity& part) const;
  // Draws the primitive, whose extents lie wholly in the view, with the
  // device calls its parts would make, when it can do so without them;
  // false, having drawn nothing, leaves the drawing to the parts.
  virtual bool DrawWhollyInView(FcDisplaySurface& surface) {
    (void)surface;
    return false;
  }
};
