#include "export/stroke_runs.h"

namespace {

bool SamePoint(const FcPoint2d& a, const FcPoint2d& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

void FcStrokeRuns::MoveTo(const FcPoint2d& point) {
  // A move after a lone move replaces it; one to where a run ended goes on
  // with the run.
  if (!starts_.empty() && points_.size() - starts_.back() == 1) {
    points_.back() = point;
    return;
  }
  if (!points_.empty() && SamePoint(points_.back(), point)) return;
  starts_.push_back(points_.size());
  points_.push_back(point);
}

void FcStrokeRuns::LineTo(const FcPoint2d& point) {
  // A line with no run before it starts one where it ends.
  if (starts_.empty()) {
    MoveTo(point);
    return;
  }
  if (!keepRepeats_ && SamePoint(points_.back(), point)) return;
  points_.push_back(point);
}

int FcStrokeRuns::RunCount() const {
  int runs = 0;
  ForEachRun([&runs](const FcPoint2d*, int) { ++runs; });
  return runs;
}

void FcStrokeRuns::Clear() {
  points_.clear();
  starts_.clear();
}
