#include <algorithm>
#include <cmath>

#include "core/geometry_basics.h"
#include "entities/hatch/hatch_loops.h"
#include "entities/hatch/hatch_pattern.h"
#include "entities/hatch/hatch_sweep.h"
#include "platform/frame_link.h"

// Pattern line generation: each family is swept across the loops' box one
// line at a time; the crossings of a line with the loops' pieces in its
// path, sorted along it and paired inside and outside, give its inside
// spans, which the dashes are cut to. The work is bounded by the pieces
// and the segments made: the family's line count is checked before the
// sweep, a line tests only the pieces it can cross, and dashes are laid
// out only over the spans.

namespace {

constexpr double kSideTolerance = 1e-7;
constexpr double kSmallest = 1e-10;

int SideOfLine(const FcPoint2d& p, const FcPoint2d& s, const FcPoint2d& point) {
  const double cross = (s.x - p.x) * (point.y - p.y) - (s.y - p.y) * (point.x - p.x);
  if (cross > kSideTolerance) return 1;
  if (cross < -kSideTolerance) return -1;
  return 0;
}

struct Sweep {
  FcPoint2d start;
  FcPoint2d step;
  double count = -1.0;
};

// What sweeping a family across the loops' box comes to.
enum class SweepPlan { kNothing, kTooManyLines, kLines };

// The first line's base point, the number of steps and the step vector
// that cover the box; a negative count when the family has no spacing.
Sweep StartAndCount(const FcHPLine& line, const FcPoint2d& min, const FcPoint2d& max) {
  Sweep sweep;
  sweep.step = line.offset;
  FcPoint2d p = line.base;
  const FcPoint2d direction{std::cos(line.angle), std::sin(line.angle)};
  FcPoint2d s = p + 100.0 * direction;
  const double spacing = PointLineDistance(p + sweep.step, p, s);
  if (!(spacing > kSmallest) || !std::isfinite(spacing)) return sweep;
  const bool rising = line.angle < kHalfPi || (line.angle >= kPi && line.angle < 1.5 * kPi);
  const FcPoint2d c = rising ? FcPoint2d{min.x, max.y} : min;
  const FcPoint2d d = rising ? FcPoint2d{max.x, min.y} : max;
  const double m = std::trunc(PointLineDistance(c, p, s) / spacing);
  if (m != 0.0) {
    if (SideOfLine(p, s, c) != SideOfLine(p, s, p + sweep.step)) sweep.step = -sweep.step;
    p += m * sweep.step;
    s += m * sweep.step;
  }
  sweep.count = std::trunc(PointLineDistance(d, p, s) / spacing);
  if (SideOfLine(p, s, d) != SideOfLine(p, s, p + sweep.step)) sweep.step = -sweep.step;
  sweep.start = p;
  return sweep;
}

// The crossings of the infinite line through p and q, sorted along the
// line, an odd count made even; empty below two.
void SortCrossings(std::vector<FcPoint2d>& hits, const FcPoint2d& p, const FcPoint2d& q) {
  if (hits.size() < 2) {
    hits.clear();
    return;
  }
  FcPoint2d u = q - p;
  const double length = std::hypot(u.x, u.y);
  if (length > 0.0) u *= 1.0 / length;
  std::sort(hits.begin(), hits.end(), [&](const FcPoint2d& a, const FcPoint2d& b) {
    return (a.x - p.x) * u.x + (a.y - p.y) * u.y < (b.x - p.x) * u.x + (b.y - p.y) * u.y;
  });
  if (hits.size() % 2 != 0) hits.erase(hits.end() - 2);
}

// The length after which a dashed family's dashes repeat.
double Period(const FcHPLine& line) {
  double period = 0.0;
  for (int i = 0; i < line.dashCount; ++i) period += std::fabs(line.dashes[static_cast<std::size_t>(i)]);
  return period;
}

// A dashed family of gaps alone draws nothing: its lines are not walked
// period by period, which for a short period would never end.
bool GapsOnly(const FcHPLine& line) {
  if (line.dashCount < 2) return false;
  const auto end = line.dashes.begin() + line.dashCount;
  return std::all_of(line.dashes.begin(), end, [](double dash) { return dash < 0.0; });
}

// Hands segments on and counts them against the room left.
class Cutter {
 public:
  Cutter(std::size_t room, HatchSegmentSink& sink) : room_(room), sink_(sink) {}

  // False once the segments are more than the room.
  bool Add(const FcPoint2d& start, const FcPoint2d& end) {
    if (made_ == room_) return false;
    ++made_;
    sink_.Add(start, end);
    return true;
  }

 private:
  std::size_t room_;
  std::size_t made_ = 0;
  HatchSegmentSink& sink_;
};

// The family's dashes over the spans hit 0 to hit 1, hit 2 to hit 3, ...,
// laid out from the line's base point; false once the segments pass the
// room.
bool CutDashes(const FcHPLine& line, const FcPoint2d& base, const std::vector<FcPoint2d>& hits, Cutter& cutter) {
  if (line.dashCount < 2) {
    for (std::size_t i = 0; i + 1 < hits.size(); i += 2) {
      if (!cutter.Add(hits[i], hits[i + 1])) return false;
    }
    return true;
  }
  const double period = Period(line);
  if (!(period > kSmallest) || GapsOnly(line)) return true;
  const FcPoint2d direction{std::cos(line.angle), std::sin(line.angle)};
  const auto along = [&](const FcPoint2d& point) {
    return (point.x - base.x) * direction.x + (point.y - base.y) * direction.y;
  };
  for (std::size_t i = 0; i + 1 < hits.size(); i += 2) {
    double low = along(hits[i]);
    double high = along(hits[i + 1]);
    if (low > high) std::swap(low, high);
    double position = std::floor(low / period) * period;
    while (position <= high + kSideTolerance) {
      for (int k = 0; k < line.dashCount && position <= high + kSideTolerance; ++k) {
        const double dash = line.dashes[static_cast<std::size_t>(k)];
        const double end = position + std::fabs(dash);
        if (dash >= 0.0 && end >= low - kSideTolerance) {
          const double from = std::max(position, low);
          const double to = std::min(end, high);
          if (!cutter.Add(base + from * direction, base + to * direction)) return false;
        }
        position = end;
      }
    }
  }
  return true;
}

// The family's lines across the loops' box.
SweepPlan PlanSweep(const FcHPLine& line, FcHatchEdgeList& loops, Sweep& sweep) {
  if (line.offset.x == 0.0 && line.offset.y == 0.0) return SweepPlan::kNothing;
  FcPoint2d min;
  FcPoint2d max;
  loops.GetExtents(min, max);
  sweep = StartAndCount(line, min, max);
  if (!(sweep.count >= 0.0)) return SweepPlan::kNothing;
  const bool tinyStep = std::fabs(sweep.step.x) < kHatchTinyStep && std::fabs(sweep.step.y) < kHatchTinyStep;
  if ((sweep.count > kHatchTinyStepLines && tinyStep) || sweep.count > kHatchFamilyLineLimit) {
    return SweepPlan::kTooManyLines;
  }
  return SweepPlan::kLines;
}

FcPoint2d LineDirection(const FcHPLine& line) { return {1000.0 * std::cos(line.angle), 1000.0 * std::sin(line.angle)}; }

bool TooDense() {
  PrintMessage(kHatchTooDenseMessage);
  return false;
}

// Keeps the segments in a vector.
class SegmentVector final : public HatchSegmentSink {
 public:
  explicit SegmentVector(std::vector<HatchSegment>& segments) : segments_(segments) {}
  void Add(const FcPoint2d& start, const FcPoint2d& end) override { segments_.push_back({start, end}); }

 private:
  std::vector<HatchSegment>& segments_;
};

// Only counts the segments.
class SegmentCount final : public HatchSegmentSink {
 public:
  void Add(const FcPoint2d&, const FcPoint2d&) override { ++count; }

  std::size_t count = 0;
};

}  // namespace

bool FcHPLine::GenerateSegments(FcHatchEdgeList& loops, std::int16_t style, std::size_t room,
                                HatchSegmentSink& sink) const {
  Sweep sweep;
  const SweepPlan plan = PlanSweep(*this, loops, sweep);
  if (plan == SweepPlan::kNothing) return true;
  if (plan == SweepPlan::kTooManyLines) return TooDense();
  const FcPoint2d direction = LineDirection(*this);
  std::vector<FcPoint2d> hits;
  const auto lines = static_cast<std::int64_t>(sweep.count);
  HatchLineSweep pieces(loops, sweep.start, sweep.step, direction, lines);
  Cutter cutter(room, sink);
  for (std::int64_t i = 0; i <= lines; ++i) {
    const FcPoint2d p = sweep.start + static_cast<double>(i) * sweep.step;
    hits.clear();
    pieces.AppendCrossings(i, hits);
    SortCrossings(hits, p, p + direction);
    if (hits.size() < 2) continue;
    if (style == kHatchStyleIgnore && hits.size() > 2) hits.erase(hits.begin() + 1, hits.end() - 1);
    if (!CutDashes(*this, p, hits, cutter)) return TooDense();
  }
  return true;
}

double FcHPLine::SegmentBound(FcHatchEdgeList& loops) const {
  if (GapsOnly(*this)) return 0.0;
  Sweep sweep;
  const SweepPlan plan = PlanSweep(*this, loops, sweep);
  if (plan == SweepPlan::kNothing) return 0.0;
  if (plan == SweepPlan::kTooManyLines) return INFINITY;
  const auto lines = static_cast<std::int64_t>(sweep.count);
  const HatchLineSweep pieces(loops, sweep.start, sweep.step, LineDirection(*this), lines);
  // A line's spans are at most half its crossings.
  const double spans = pieces.CrossingBound() / 2.0;
  if (dashCount < 2) return spans;
  // A span of length s holds at most s / period + 2 periods' dashes, and a
  // line's spans lie apart within the box; one more period per line and
  // per span covers the rounding of the dash positions.
  FcPoint2d min;
  FcPoint2d max;
  loops.GetExtents(min, max);
  const double across = std::hypot(max.x - min.x, max.y - min.y);
  const double periods = (static_cast<double>(lines) + 1.0) * (across / Period(*this) + 1.0) + 3.0 * spans;
  return dashCount * periods;
}

template <typename Visit>
void FcHPPattern::ForEachFamily(Visit visit) const {
  for (const FcHPLine& family : lines_) {
    visit(family);
    if (type_ != kPatternUserDefined || double_ == 0) continue;
    FcHPLine turned = family;
    turned.ScaleRotate(1.0, kHalfPi);
    visit(turned);
  }
}

bool FcHPPattern::GenerateSegments(FcHatchEdgeList& loops, std::vector<HatchSegment>& segments) const {
  SegmentVector sink(segments);
  bool whole = true;
  ForEachFamily([&](const FcHPLine& family) {
    const std::size_t room = kHatchSegmentLimit - std::min(segments.size(), kHatchSegmentLimit);
    if (family.GenerateSegments(loops, style_, room, sink)) return;
    segments.clear();
    whole = false;
  });
  return whole;
}

void FcHPPattern::GenerateSegments(FcHatchEdgeList& loops, HatchSegmentSink& sink) const {
  const std::size_t first = FirstKeptFamily(loops);
  std::size_t index = 0;
  ForEachFamily([&](const FcHPLine& family) {
    if (index++ >= first) family.GenerateSegments(loops, style_, kHatchSegmentLimit, sink);
  });
}

std::size_t FcHPPattern::FirstKeptFamily(FcHatchEdgeList& loops) const {
  double bound = 0.0;
  ForEachFamily([&](const FcHPLine& family) { bound += family.SegmentBound(loops); });
  if (bound <= static_cast<double>(kHatchSegmentLimit)) return 0;
  std::size_t first = 0;
  std::size_t index = 0;
  std::size_t kept = 0;
  ForEachFamily([&](const FcHPLine& family) {
    ++index;
    SegmentCount count;
    if (family.GenerateSegments(loops, style_, kHatchSegmentLimit - kept, count)) {
      kept += count.count;
      return;
    }
    kept = 0;
    first = index;
  });
  return first;
}
