#pragma once

#include <memory>
#include <vector>

#include "display/display_primitives.h"

// A circle or arc drawn by its chords on a device that does not draw
// curves itself. It keeps the curve and the number of its chords instead
// of their points, and makes the points again each time it is drawn,
// printed or picked: they are the very points the chords had when it was
// made, at a fraction of the bytes, and a circle's come from a table of
// the unit circle's without a sine or cosine. It keeps no device cache,
// only whether it lay in the last view, as a line does.
class FcDsChords : public FcDsCachedBox {
 public:
  // The chords of segments steps of step radians from the start angle
  // about the centre (a full circle closes on angle 0), placed by the
  // matrix, as CircleChain and ArcChain lay them out.
  FcDsChords(FcHandle entityHandle, int partTag, const FcPoint2d& centre, double radius, double startAngle,
             double step, int segments, bool full, const FcMatrix2d& matrix);

  void Transform(const FcMatrix2d& matrix) override;
  void Draw(FcDisplaySurface& surface) override;
  void PrepareDeviceCache(const FcDisplaySurface& surface) override;
  void DrawRotated(FcDisplaySurface& surface) override;
  void GetExtents(FcPoint2d& min, FcPoint2d& max) override;
  bool CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) override;

  // The chords' points, segments + 1 of them, appended.
  void AppendPoints(std::vector<FcPoint2d>& points) const;
  std::vector<FcPoint2d> GetPoints() const;

 private:
  // What few curves need: the matrix of a curve drawn inside a block
  // reference, and the points of one transformed since it was made.
  struct Placed {
    FcMatrix2d matrix;
    std::vector<FcPoint2d> points;
  };

  // The visible runs of the chords in the drawing thread's scratch, for a
  // placement in view.
  RunScratch& MakeRuns(const FcDisplaySurface& surface, Placement placement) const;

  FcPoint2d centre_;
  double radius_;
  double startAngle_;
  double step_;
  int segments_;
  bool full_;
  std::unique_ptr<Placed> placed_;
};
