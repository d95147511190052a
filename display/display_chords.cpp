#include "display/display_chords.h"

#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "display/chain_runs.h"
#include "display/chord_vertices.h"
#include "display/display_surface.h"
#include "display/view_transform.h"

namespace {

// Circles of up to this many chords, the chords of nearly every circle on
// a screen, take their points from a table of the unit circle's.
constexpr int kTabledSegments = 512;

// The chord vertices of the unit circle about the origin: the cosine and
// sine of each vertex's angle, exactly as the chords of any circle of as
// many segments take them. Kept per thread, made at first use.
const std::vector<FcPoint2d>& UnitCircle(int segments) {
  thread_local std::vector<std::vector<FcPoint2d>> tables(kTabledSegments + 1);
  std::vector<FcPoint2d>& table = tables[static_cast<std::size_t>(segments)];
  if (!table.empty()) return table;
  table.reserve(static_cast<std::size_t>(segments) + 1);
  ForEachChordVertex({0.0, 0.0}, 1.0, 0.0, kTwoPi / segments, segments, true,
                     [&](double x, double y) { table.push_back({x, y}); });
  return table;
}

}  // namespace

FcDsChords::FcDsChords(FcHandle entityHandle, int partTag, const FcPoint2d& centre, double radius,
                       double startAngle, double step, int segments, bool full, const FcMatrix2d& matrix)
    : FcDsCachedBox(entityHandle, partTag),
      centre_(centre),
      radius_(radius),
      startAngle_(startAngle),
      step_(step),
      segments_(segments),
      full_(full) {
  if (!IsIdentityMatrix(matrix)) placed_ = std::make_unique<Placed>(Placed{matrix, {}});
}

void FcDsChords::AppendPoints(std::vector<FcPoint2d>& points) const {
  if (placed_ != nullptr && !placed_->points.empty()) {
    points.insert(points.end(), placed_->points.begin(), placed_->points.end());
    return;
  }
  const std::size_t first = points.size();
  points.reserve(first + static_cast<std::size_t>(segments_) + 1);
  if (full_ && segments_ <= kTabledSegments && startAngle_ == 0.0 && step_ == kTwoPi / segments_) {
    const std::vector<FcPoint2d>& unit = UnitCircle(segments_);
    for (const FcPoint2d& u : unit) points.push_back({centre_.x + radius_ * u.x, centre_.y + radius_ * u.y});
    // The closing vertex is the first one's place, not a turn's worth of steps.
    points.back() = {centre_.x + radius_, centre_.y};
  } else {
    ForEachChordVertex(centre_, radius_, startAngle_, step_, segments_, full_,
                       [&](double x, double y) { points.push_back({x, y}); });
  }
  if (placed_ == nullptr) return;
  for (std::size_t i = first; i < points.size(); ++i) TransformPoint(placed_->matrix, points[i]);
}

std::vector<FcPoint2d> FcDsChords::GetPoints() const {
  std::vector<FcPoint2d> points;
  AppendPoints(points);
  return points;
}

void FcDsChords::Transform(const FcMatrix2d& matrix) {
  std::vector<FcPoint2d> points = GetPoints();
  for (FcPoint2d& p : points) TransformPoint(matrix, p);
  if (placed_ == nullptr) placed_ = std::make_unique<Placed>();
  placed_->points = std::move(points);
  deviceCacheValid = false;
  extentsValid = false;
}

void FcDsChords::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  if (!extentsValid) {
    RunScratch& scratch = ThreadScratch();
    AppendPoints(scratch.world);
    BoxOfRange(scratch.world.data(), scratch.world.size(), extentsMin, extentsMax);
    extentsValid = true;
  }
  GetCachedExtents(min, max);
}

RunScratch& FcDsChords::MakeRuns(const FcDisplaySurface& surface, Placement placement) const {
  RunScratch& scratch = ThreadScratch();
  AppendPoints(scratch.world);
  AppendRuns(*surface.GetView(), scratch.world.data(), scratch.world.size(), placement == Placement::kInside,
             scratch.points, scratch.runs);
  return scratch;
}

void FcDsChords::PrepareDeviceCache(const FcDisplaySurface& surface) {
  const Placement placement = PlaceInView(surface);
  if (placement == Placement::kOutside) return;
  // Wholly in view the chords draw as one run: only a curve across the
  // window's edge is clipped to tell whether a piece is left.
  drawn = placement == Placement::kInside || !MakeRuns(surface, placement).runs.empty();
  deviceCacheValid = true;
}

void FcDsChords::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  if (CacheUsable(surface) && !drawn) return;
  const Placement placement = PlaceInView(surface);
  if (placement == Placement::kOutside) return;
  const RunScratch& scratch = MakeRuns(surface, placement);
  drawn = !scratch.runs.empty();
  deviceCacheValid = true;
  if (!drawn) return;
  FcDisplayDevice& device = *surface.GetDevice();
  SelectPenAndColor(device);
  device.SetLineWidth(0);
  DrawRunsFrom(device, scratch.points, scratch.runs, 0, scratch.runs.size(), 0);
}

void FcDsChords::DrawRotated(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  RunScratch& scratch = ThreadScratch();
  AppendPoints(scratch.world);
  PrintChain(surface, *this, scratch.world.data(), scratch.world.size());
  deviceCacheValid = false;
}

bool FcDsChords::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  bool answer = false;
  if (ExtentsDecideCrossing(min, max, answer)) return answer;
  RunScratch& scratch = ThreadScratch();
  AppendPoints(scratch.world);
  return SegmentsMeetRect(scratch.world.data(), scratch.world.size(), min, max);
}
