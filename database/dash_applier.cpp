#include "database/dash_applier.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "database/dash_pattern.h"
#include "database/linetype.h"

namespace {

// A path that needs more repetitions of its pattern than this is not
// dashed: a pattern scaled down to nothing (or a file's tiny elements)
// would otherwise make the applier run and allocate without bound. The
// display code draws such paths solid, as it does for an empty list.
constexpr double kMaxPatternRepeats = 1e6;

FcPoint2d PointOf(const FcPoint2d& point) { return point; }
FcPoint2d PointOf(const PolylineVertex& vertex) { return {vertex.x, vertex.y}; }

void MarkVertexAsEnd(PolylineVertex& vertex, const FcPoint2d& end, const FcPoint2d&, double endValue) {
  vertex.x = end.x;
  vertex.y = end.y;
  vertex.startWidth = endValue;
  vertex.endWidth = 0.0;
  vertex.bulge = 0.0;
  vertex.flags = 0;
}

void MarkVertexAsEnd(PolylineVertex& vertex, const FcPoint2d&, const PolylineVertex& last, double endValue) {
  vertex = last;
  vertex.startWidth = endValue;
}

// The working state of one applier call: where the pen stands, the chain
// being drawn and the output list built so far. Kept per call, so that
// several threads may apply the same linetype at once.
class DashState {
 public:
  DashState(int tag, VertexChain*& head) : tag_(tag), head_(head) { head_ = nullptr; }

  void MoveTo(const FcPoint2d& point, double value) {
    current_ = point;
    value_ = value;
  }
  void SetPoint(const FcPoint2d& point) { current_ = point; }

  // Draws the open dash on to the point, opening a dash at the current
  // point first when none is open.
  void ExtendDash(double value, const FcPoint2d& point) {
    if (open_ == nullptr) {
      open_ = new VertexChain();
      open_->Append(current_, tag_, value_);
    }
    if (open_->vertices.count > 0) open_->vertices[open_->vertices.count - 1].endWidth = value;
    open_->Append(point, tag_, value);
    MoveTo(point, value);
  }

  void AddDot(double angle) {
    FlushChain();
    auto* dot = new VertexChain();
    dot->Append(current_, tag_, value_);
    if (dot->vertices.count > 0) dot->vertices[0].endWidth = angle;
    Link(dot);
  }

  void FlushChain() {
    if (open_ == nullptr) return;
    Link(open_);
    open_ = nullptr;
  }

  // The chain the path ends in, once the open dash is flushed.
  bool HasChain() const { return last_ != nullptr; }
  int LastChainCount() const { return last_->vertices.count; }
  template <typename Point>
  void MarkPathEnd(const FcPoint2d& end, const Point& lastPoint, double endValue) {
    MarkVertexAsEnd(last_->vertices[last_->vertices.count - 1], end, lastPoint, endValue);
  }

 private:
  void Link(VertexChain* chain) {
    if (last_ == nullptr) {
      head_ = chain;
    } else {
      last_->next = chain;
    }
    last_ = chain;
  }

  int tag_;
  VertexChain*& head_;
  FcPoint2d current_;
  double value_ = 0.0;
  VertexChain* open_ = nullptr;
  VertexChain* last_ = nullptr;
};

// The same steps into plain arrays that the caller keeps from one path to
// the next: no node and no allocation per dash.
class DashPointsState {
 public:
  explicit DashPointsState(DashPoints& out) : out_(out) {}

  void MoveTo(const FcPoint2d& point, double) { current_ = point; }
  void SetPoint(const FcPoint2d& point) { current_ = point; }

  void ExtendDash(double, const FcPoint2d& point) {
    if (!open_) {
      out_.points.push_back(current_);
      out_.counts.push_back(1);
      open_ = true;
    }
    out_.points.push_back(point);
    ++out_.counts.back();
    current_ = point;
  }

  void AddDot(double) {
    FlushChain();
    out_.points.push_back(current_);
    out_.counts.push_back(1);
  }

  void FlushChain() { open_ = false; }

  bool HasChain() const { return !out_.counts.empty(); }
  int LastChainCount() const { return out_.counts.back(); }
  template <typename Point>
  void MarkPathEnd(const FcPoint2d& end, const Point&, double) {
    out_.points.back() = end;
  }

 private:
  DashPoints& out_;
  FcPoint2d current_;
  bool open_ = false;
};

// Walks the pattern along the path into the state: the list of chains, or
// the plain points of the dashes. Both take the same steps, so that the
// dashes drawn from either lie on the very same points.
template <typename Point, typename State>
void ApplyLinetype(const Point* points, int count, bool fit, double startValue, double endValue,
                   double pathLength, double scale, State& state, const FcDashPattern& pattern) {
  const int k = pattern.elementCount;
  std::array<double, FcDashPattern::kMaxElements> e{};
  double workingLength = 0.0;
  for (int i = 0; i < k; ++i) {
    e[static_cast<std::size_t>(i)] = scale * pattern.elements[static_cast<std::size_t>(i)];
    workingLength += std::fabs(e[static_cast<std::size_t>(i)]);
  }
  const double patternLength = scale * pattern.patternLength;
  const double remainder = std::fmod(pathLength, patternLength);

  // Elements and pattern length come from files too: a pattern that could
  // not be walked gives no dashes rather than endless or garbage ones.
  if (k <= 0 || !std::isfinite(workingLength) || !(workingLength > 0.0) || !std::isfinite(patternLength) ||
      !(patternLength > 0.0) || !(std::fabs(pathLength) / workingLength <= kMaxPatternRepeats))
    return;

  // Fit mode stretches m whole patterns over the path. When not even one
  // fits, there is nothing to stretch and the pattern is drawn as it is.
  const double wholePatterns = std::floor(pathLength / patternLength);
  if (fit && wholePatterns > 0.0) {
    const double factor = 1.0 + remainder / (wholePatterns * patternLength);
    for (int i = 0; i < k; ++i) e[static_cast<std::size_t>(i)] *= factor;
  }
  const double firstElement = e[0];
  if (!fit && e[0] != 0.0) e[0] = (e[0] + remainder) / 2.0;

  auto valueAt = [&](double t) {
    return pathLength != 0.0 ? startValue + (endValue - startValue) * t / pathLength : startValue;
  };
  state.MoveTo(PointOf(points[0]), startValue);
  double t = 0.0;
  double carried = 0.0;
  int j = 0;
  bool firstDash = true;

  for (int i = 0; i + 1 < count; ++i) {
    const FcPoint2d from = PointOf(points[i]);
    const FcPoint2d to = PointOf(points[i + 1]);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double segment = std::hypot(dx, dy);
    if (segment == 0.0) continue;
    double p = 0.0;
    // What is left of a segment below the drawing's tolerance is taken as
    // covered, so that patterns fitted to end on the path's end do not
    // leave a dash of rounding error behind them.
    while (segment - p > kTolerance) {
      const double element = e[static_cast<std::size_t>(j)];
      if (element != 0.0) {
        const double end = p + carried + std::fabs(element);
        if (end > segment) {
          t += segment - p;
          if (element > 0.0) {
            state.ExtendDash(valueAt(t), to);
          } else {
            state.FlushChain();
            state.MoveTo(to, valueAt(t));
          }
          carried += p - segment;
          break;
        }
        p = end;
        t += carried + std::fabs(element);
        const FcPoint2d q{from.x + (p / segment) * dx, from.y + (p / segment) * dy};
        if (element > 0.0) {
          state.ExtendDash(valueAt(t), q);
          if (firstDash) {
            firstDash = false;
            e[0] = firstElement;
          }
        } else {
          state.FlushChain();
          state.MoveTo(q, valueAt(t));
        }
      } else {
        state.AddDot(std::atan2(dy, dx));
      }
      carried = 0.0;
      j = (j + 1) % k;
    }
  }
  state.FlushChain();

  if (fit || !state.HasChain()) return;
  const FcPoint2d end = PointOf(points[count - 1]);
  if (state.LastChainCount() >= 2) {
    state.MarkPathEnd(end, points[count - 1], endValue);
    return;
  }
  const FcPoint2d before = PointOf(points[count - 2]);
  state.SetPoint(end);
  state.AddDot(std::atan2(end.y - before.y, end.x - before.x));
}

}  // namespace

bool VertexChain::Append(const FcPoint2d& point, int tag, double value) {
  PolylineVertex vertex;
  vertex.x = point.x;
  vertex.y = point.y;
  vertex.startWidth = value;
  vertex.endWidth = value;
  vertex.index = tag;
  return vertices.Add(vertex);
}

void FreeVertexChains(VertexChain* head) {
  while (head != nullptr) {
    VertexChain* next = head->next;
    delete head;
    head = next;
  }
}

static_assert(FcDashPattern::kMaxElements == FcLineType::kMaxElements);

FcDashPattern DashPatternOf(const FcLineType& linetype) {
  FcDashPattern pattern;
  pattern.elementCount = std::clamp(linetype.GetElementCount(), 0, FcDashPattern::kMaxElements);
  pattern.patternLength = linetype.GetPatternLength();
  for (int i = 0; i < pattern.elementCount; ++i) pattern.elements[static_cast<std::size_t>(i)] = linetype.GetElement(i);
  return pattern;
}

void ApplyLinetypeToPolyline(const FcPoint2d* points, int count, bool fit, double startValue, double endValue,
                             double pathLength, double scale, int tag, VertexChain*& head,
                             const FcDashPattern& pattern) {
  if (points == nullptr || count < 2) return;
  DashState state(tag, head);
  ApplyLinetype(points, count, fit, startValue, endValue, pathLength, scale, state, pattern);
}

void ApplyLinetypeToPolyline2(const PolylineVertex* points, int count, bool fit, double startValue,
                              double endValue, double pathLength, double scale, int tag, VertexChain*& head,
                              const FcDashPattern& pattern) {
  if (points == nullptr || count < 2) return;
  DashState state(tag, head);
  ApplyLinetype(points, count, fit, startValue, endValue, pathLength, scale, state, pattern);
}

void ApplyLinetypeToPoints(const FcPoint2d* points, int count, bool fit, double pathLength, double scale,
                           const FcDashPattern& pattern, DashPoints& out) {
  out.Clear();
  if (points == nullptr || count < 2) return;
  DashPointsState state(out);
  ApplyLinetype(points, count, fit, 0.0, 0.0, pathLength, scale, state, pattern);
}
