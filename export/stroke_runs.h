#pragma once

#include <cstddef>
#include <vector>

#include "core/point2d.h"

// The polylines of one pen gathered into one stroked path: a polyline that
// starts where the last one ended goes on as the same run, any other starts
// a run of its own. Files then say once what each pen draws instead of once
// per segment.
class FcStrokeRuns {
 public:
  // keepRepeats keeps a point equal to the one before it.
  explicit FcStrokeRuns(bool keepRepeats) : keepRepeats_(keepRepeats) {}

  // Starts a run at the point, unless the last run ended there.
  void MoveTo(const FcPoint2d& point);
  void LineTo(const FcPoint2d& point);
  // Runs of at least two points and all their points.
  int RunCount() const;
  std::size_t PointCount() const { return points_.size(); }
  // Only when there is a point.
  const FcPoint2d& LastPoint() const { return points_.back(); }
  // Calls visit(points, count) for every run of at least two points.
  template <typename Visit>
  void ForEachRun(Visit visit) const {
    for (std::size_t r = 0; r < starts_.size(); ++r) {
      const std::size_t end = r + 1 < starts_.size() ? starts_[r + 1] : points_.size();
      if (end - starts_[r] > 1) visit(points_.data() + starts_[r], static_cast<int>(end - starts_[r]));
    }
  }
  void Clear();

 private:
  bool keepRepeats_;
  std::vector<FcPoint2d> points_;
  // The index of each run's first point.
  std::vector<std::size_t> starts_;
};

// Writes the runs through flush once they hold the limit of points and goes
// on from their last point, so that few points wait at any time.
template <typename Flush>
void FlushWhenLong(FcStrokeRuns& runs, std::size_t limit, Flush flush) {
  if (runs.PointCount() < limit) return;
  const FcPoint2d last = runs.LastPoint();
  flush();
  runs.MoveTo(last);
}
