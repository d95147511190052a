#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "commands/modify/boundary_edges.h"
#include "commands/modify/break_operations.h"
#include "commands/modify/edge_command_run.h"
#include "commands/modify/extend_operations.h"
#include "commands/modify/trim_operations.h"
#include "core/extend_edge_list.h"
#include "core/matrix2d.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "display/geometry_extents.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/hatch/hatch_loops.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset.h"
#include "platform/thread_slot.h"
#include "tests/commands/modify/arc_measures_test_support.h"
#include "tests/support/bulged_distance.h"
#include "tests/support/frame_link_scope.h"
#include "tests/support/offset_copies.h"
#include "tests/support/property_seeds.h"

// Every measure of a bulged outline or an arc follows a move, a turn, a
// scale and a mirror as the transformation says, whichever vertex the
// outline starts at and whichever way it runs: its length, its area, the
// area its solid hatch fills, the extents a save writes, the length LIST
// prints, its offset copies by every gap setting, closed and opened, and
// what Extend and Trim make of it; and the
// length, the area and the box agree with references worked out in long
// double from the chords and bulges. The bulges run from 1e-18 to 1e6,
// with exact zeros and many between the flat ones and a turn of 2e-7;
// the figures from 1e-6 to 1e9 wide, up to 1e9 from the origin, turned so
// that the middle of an arc faces each axis direction.

namespace {

constexpr Wide kEps = 2.220446049250313e-16L;

struct Vertex {
  double x, y, bulge;
};

std::vector<WideSegment> SegmentsOf(const std::vector<PolylineVertex>& v, bool closed) {
  std::vector<WideSegment> segments;
  const std::size_t n = v.size();
  for (std::size_t k = 0; k + (closed ? 0 : 1) < n; ++k) {
    const PolylineVertex& to = v[(k + 1) % n];
    segments.push_back({{v[k].x, v[k].y}, {to.x, to.y}, v[k].bulge});
  }
  return segments;
}

Wide LengthOf(const std::vector<WideSegment>& segments) {
  Wide length = 0;
  for (const WideSegment& s : segments) length += s.Length();
  return length;
}

// Taken about the first vertex: about the origin, the products of
// coordinates some 1e9 away would leave nothing of a small figure's area.
Wide SignedAreaOf(const std::vector<WideSegment>& segments) {
  Wide area = 0;
  const WidePt o = segments.front().a;
  for (const WideSegment& s : segments) {
    area += ((s.a.x - o.x) * (s.b.y - o.y) - (s.b.x - o.x) * (s.a.y - o.y)) / 2 + s.Lens();
  }
  return area;
}

WideBox BoxOf(const std::vector<WideSegment>& segments) {
  WideBox box;
  for (const WideSegment& s : segments) AddSegmentBox(s, box);
  return box;
}

FcPolyline* PolylineFrom(const std::vector<Vertex>& vertices, bool closed) {
  auto* polyline = new FcPolyline;
  for (const Vertex& v : vertices) polyline->AppendVertex({v.x, v.y}, 0.0, 0.0, v.bulge);
  polyline->SetClosed(closed);
  return polyline;
}

// The same closed outline started at vertex `first`.
FcPolyline* StartedAt(const FcPolyline& outline, int first) {
  auto* polyline = new FcPolyline;
  const std::vector<PolylineVertex>& v = outline.GetVertices();
  for (std::size_t k = 0; k < v.size(); ++k) {
    const PolylineVertex& at = v[(k + static_cast<std::size_t>(first)) % v.size()];
    polyline->AppendVertex({at.x, at.y}, 0.0, 0.0, at.bulge);
  }
  polyline->SetClosed(true);
  return polyline;
}

// Figures of about unit size about the origin, counter-clockwise, whose
// arcs never cross another edge.
class FigureMaker {
 public:
  explicit FigureMaker(unsigned seed) : random_(seed) {}

  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  bool Chance(double p) { return Uniform(0.0, 1.0) < p; }

  // Magnitudes evenly on a logarithmic scale from 1e-18 to 1e6, a fifth of
  // them between the flat ones and a turn of 2e-7, with exact zeros.
  double AnyBulge() {
    if (Chance(0.12)) return 0.0;
    const double magnitude = std::pow(10.0, Chance(0.25) ? Uniform(-9.5, -7.3) : Uniform(-18.0, 6.0));
    return Chance(0.5) ? -magnitude : magnitude;
  }
  double BulgeBelow(double top) { return std::pow(10.0, Uniform(-18.0, std::log10(top))); }

  // A rectangle whose sides bulge outwards by any bulge (one side past half
  // a circle at most) or inwards by at most 0.3.
  std::vector<Vertex> Quad() {
    const double h = Uniform(0.5, 1.0);
    std::vector<Vertex> v = {{-0.5, -h / 2, 0}, {0.5, -h / 2, 0}, {0.5, h / 2, 0}, {-0.5, h / 2, 0}};
    bool pastHalf = false;
    for (Vertex& at : v) {
      double b = AnyBulge();
      if (b < -0.3) b = -BulgeBelow(0.3);
      if (b > 1.0 && pastHalf) b = BulgeBelow(1.0);
      pastHalf = pastHalf || b > 1.0;
      at.bulge = b;
    }
    return v;
  }

  // A rounded rectangle, or a slot, with bulges of up to 1e-7 either way
  // on its straight sides.
  std::vector<Vertex> Rounded() {
    const double h = Uniform(0.3, 1.0);
    const double r = Chance(0.3) ? h / 2 : Uniform(0.05, 0.45) * h;
    const double w = 0.5;
    const double corner = std::tan(kPi / 8);
    auto side = [this] { return Chance(0.15) ? 0.0 : (Chance(0.5) ? -1.0 : 1.0) * BulgeBelow(1e-7); };
    if (r == h / 2) {
      return {{-w + r, -h / 2, side()}, {w - r, -h / 2, 1.0}, {w - r, h / 2, side()}, {-w + r, h / 2, 1.0}};
    }
    return {{-w + r, -h / 2, side()}, {w - r, -h / 2, corner}, {w, -h / 2 + r, side()}, {w, h / 2 - r, corner},
            {w - r, h / 2, side()},   {-w + r, h / 2, corner}, {-w, h / 2 - r, side()}, {-w, -h / 2 + r, corner}};
  }

 private:
  std::mt19937_64 random_;
};

// The side whose arc the turns carry through every direction: the
// flattest one that is still an arc, else the first.
std::size_t WatchedSide(const std::vector<WideSegment>& segments) {
  std::size_t watched = 0;
  bool found = false;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    if (!segments[k].IsArc()) continue;
    if (found && std::fabs(segments[k].bulge) >= std::fabs(segments[watched].bulge)) continue;
    watched = k;
    found = true;
  }
  return watched;
}

// The direction the middle of a side faces from its centre (from the
// chord for a straight side).
double FacingOf(const WideSegment& s) {
  const double chord = std::atan2(static_cast<double>(s.b.y - s.a.y), static_cast<double>(s.b.x - s.a.x));
  return s.bulge >= 0 ? chord - kPi / 2 : chord + kPi / 2;
}

// A similarity: turned about the origin, scaled, mirrored across the x
// axis after the turn, moved.
struct Placement {
  double turn = 0.0;
  double scale = 1.0;
  bool mirror = false;
  FcPoint2d shift;
  bool reversed = false;

  FcMatrix2d Matrix() const {
    const double c = std::cos(turn) * scale;
    const double s = std::sin(turn) * scale;
    const double flip = mirror ? -1.0 : 1.0;
    return {c, -s, shift.x, flip * s, flip * c, shift.y};
  }
  std::string Describe() const {
    return "turn " + std::to_string(turn) + ", scale " + std::to_string(scale) + (mirror ? ", mirrored" : "") +
           ", moved by (" + std::to_string(shift.x) + ", " + std::to_string(shift.y) + ")" +
           (reversed ? ", reversed" : "");
  }
};

// A placement up to 1e9 from the origin and of any size from 1e-6 to
// 10^topScale that turns what faces angle 0 to face `facing`; the mirror
// turns directions over, so the turn is taken before it.
Placement PlacementFacing(FigureMaker& maker, double facing, double topScale) {
  Placement p;
  p.mirror = maker.Chance(0.5);
  p.turn = p.mirror ? -facing : facing;
  p.scale = std::pow(10.0, maker.Uniform(-6.0, topScale));
  const double reach = maker.Chance(0.2) ? 0.0 : std::pow(10.0, maker.Uniform(-6.0, 9.0));
  const double direction = maker.Uniform(0.0, 2.0 * kPi);
  p.shift = {reach * std::cos(direction), reach * std::sin(direction)};
  return p;
}

// What a measure of the figure may differ by: a part of the figure's size
// for the arithmetic, and the rounding of coordinates as far from the
// origin as it lies, magnified where an arc far larger than its chord
// hangs on two rounded ends.
struct Slack {
  Wide size = 0;
  Wide reach = 0;
  Wide magnify = 1;
  Wide Length() const { return 1e-9L * size + 256 * kEps * reach * magnify; }
  Wide Area() const { return 1e-9L * size * size + 256 * kEps * reach * magnify * size; }
};

Slack SlackOf(const std::vector<WideSegment>& segments, Wide size) {
  Slack slack;
  slack.size = size;
  for (const WideSegment& s : segments) {
    slack.reach = std::fmax(slack.reach, std::fmax(std::fmax(std::fabs(s.a.x), std::fabs(s.a.y)), size));
    if (s.IsArc() && s.Chord() > 0) slack.magnify = std::fmax(slack.magnify, size / s.Chord());
  }
  return slack;
}

// The copies Offset makes of one polyline by each gap setting.
struct OffsetSets {
  std::vector<OffsetCopy> byGap[3];
};

// What one figure measures through each route.
struct Measures {
  Wide length = 0;
  Wide area = 0;
  Wide hatch = 0;
  WideBox extents;
  Wide listed = 0;
  OffsetSets offsets;
  OffsetSets openOffsets;
  bool extended = false;
  WidePt extendedEnd;
  Wide extendedLength = 0;
  Wide trimmedLength = 0;
};

// The length and area of an offset's copies, every part counted; false
// when there is none.
bool MeasureCopies(const std::vector<std::unique_ptr<FcPolyline>>& copies, Wide& length, Wide& area) {
  for (const std::unique_ptr<FcPolyline>& copy : copies) {
    length += copy->GetLength();
    area += copy->GetArea();
  }
  return !copies.empty();
}

class ArcMeasures {
 public:
  ArcMeasures() {
    CurrentThreadSlot().graph = &graph_;
    graph_.GetSysVars().luprec = 8;
  }
  ~ArcMeasures() { CurrentThreadSlot() = {}; }

  // Takes the entity into the drawing for a measure and out again.
  template <typename Measure>
  auto InDrawing(FcEntity* entity, Measure measure) {
    graph_.AddEntity(entity, false);
    auto result = measure(*entity);
    Clear();
    return result;
  }

  Wide Listed(FcEntity& entity) {
    FrameLinkScope frame;
    entity.List();
    for (const std::string& line : frame.link.HistoryLines()) {
      const std::size_t at = line.find("Length");
      if (at != std::string::npos) return std::strtold(line.c_str() + at + 6, nullptr);
    }
    return -1;
  }

  WideBox Extents() {
    FcPoint2d min;
    FcPoint2d max;
    WideBox box;
    if (!GetGeometryExtents(graph_, min, max)) return box;
    box.Add({min.x, min.y});
    box.Add({max.x, max.y});
    return box;
  }

  static Wide HatchArea(const FcPolyline& outline, double tolerance) {
    FcPLineEdge loop;
    for (const PolylineVertex& v : outline.GetVertices()) loop.AddVertex({v.x, v.y}, v.bulge);
    loop.SetClosed(true);
    std::vector<FcPoint2d> ring;
    if (!loop.AppendPoints(tolerance, ring)) return -1;
    Wide twice = 0;
    const FcPoint2d& o = ring.front();
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const FcPoint2d& p = ring[k];
      const FcPoint2d& q = ring[(k + 1) % ring.size()];
      twice += (Wide(p.x) - o.x) * (Wide(q.y) - o.y) - (Wide(q.x) - o.x) * (Wide(p.y) - o.y);
    }
    return std::fabs(twice / 2);
  }

  // The polyline's end (its start when `atStart`) extended to the circle.
  bool Extend(FcPolyline* open, const FcPoint2d& centre, double radius, bool atStart, WidePt& end, Wide& length) {
    auto* circle = new FcCircle;
    circle->SetCenter(centre);
    circle->SetRadius(radius);
    graph_.AddEntity(circle, false);
    graph_.AddEntity(open, false);
    FcExtendEdgeList edges;
    BuildExtendEdgeList(*circle, edges);
    FcEntSetsUndoItem undo;
    const PolylineVertex& pickAt = atStart ? open->GetVertices().front() : open->GetVertices().back();
    const int segment = atStart ? 0 : open->GetVertexCount() - 2;
    const EdgePick pick{graph_, edges, false, undo, {pickAt.x, pickAt.y}, segment};
    const PolylineVertex before = pickAt;
    ExtendPolyline(*open, pick);
    const PolylineVertex& after = atStart ? open->GetVertices().front() : open->GetVertices().back();
    const bool moved = after.x != before.x || after.y != before.y;
    end = {after.x, after.y};
    length = open->GetLength();
    Clear();
    return moved;
  }

  // The length left of the closed outline once Trim took the piece of the
  // side within the circle about the pick.
  Wide Trim(FcPolyline* outline, int side, const FcPoint2d& pick, double radius) {
    auto* circle = new FcCircle;
    circle->SetCenter(pick);
    circle->SetRadius(radius);
    graph_.AddEntity(circle, false);
    graph_.AddEntity(outline, false);
    FcExtendEdgeList edges;
    BuildExtendEdgeList(*circle, edges);
    FcEntSetsUndoItem undo;
    const EdgePick at{graph_, edges, false, undo, pick, side};
    TrimPolyline(*outline, at);
    Wide length = 0;
    for (FcEntity* entity : *graph_.GetCurrentEntitySet()) {
      if (entity != circle && entity->GetKind() == kEntityPolyline) length += entity->GetLength();
    }
    Clear();
    return length;
  }

 private:
  void Clear() {
    std::vector<FcEntity*> held;
    for (FcEntity* entity : *graph_.GetCurrentEntitySet()) held.push_back(entity);
    for (FcEntity* entity : held) delete graph_.RemoveEntity(entity);
  }

  FcGraph graph_;
};

// The trims and extensions a figure takes: about the middle of its
// watched side, and along that side past its end.
struct Edits {
  std::size_t side = 0;
  WidePt middle;
  Wide trimRadius = 0;
  Wide trimmed = 0;
  WidePt boundary;
  Wide boundaryRadius = 0;
  WidePt reached;
  Wide extendedLength = 0;
};

Edits EditsOf(const std::vector<WideSegment>& segments) {
  Edits e;
  e.side = WatchedSide(segments);
  const WideSegment& s = segments[e.side];
  e.middle = s.IsArc() ? s.Middle() : WidePt{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
  const Wide total = LengthOf(segments);
  if (!s.IsArc()) {
    const Wide chord = s.Chord();
    const WidePt unit{(s.b.x - s.a.x) / chord, (s.b.y - s.a.y) / chord};
    e.trimRadius = 0.15L * chord;
    e.trimmed = total - 2 * e.trimRadius;
    e.boundary = {s.b.x + 0.25L * chord * unit.x, s.b.y + 0.25L * chord * unit.y};
    e.boundaryRadius = 0.05L * chord;
    e.reached = {e.boundary.x - e.boundaryRadius * unit.x, e.boundary.y - e.boundaryRadius * unit.y};
    e.extendedLength = chord * 1.2L;
    return e;
  }
  const WidePt c = s.Centre();
  const Wide r = s.Radius();
  const Wide turn = s.Turn();
  const Wide pi = std::numbers::pi_v<Wide>;
  // Within a piece of the side about its middle, and on along its circle
  // by a part of what is left of the whole turn.
  e.trimRadius = 0.3L * 2 * r * std::sin(turn / 4);
  e.trimmed = total - 4 * r * std::asin(e.trimRadius / (2 * r));
  const Wide on = turn > pi ? 0.2L * (2 * pi - turn) : 0.25L * turn;
  const Wide sense = s.bulge > 0 ? 1 : -1;
  const Wide atEnd = std::atan2(s.b.y - c.y, s.b.x - c.x);
  e.boundary = {c.x + r * std::cos(atEnd + sense * on), c.y + r * std::sin(atEnd + sense * on)};
  e.boundaryRadius = 0.4L * 2 * r * std::sin(on / 2);
  const Wide reach = on - 2 * std::asin(e.boundaryRadius / (2 * r));
  e.reached = {c.x + r * std::cos(atEnd + sense * reach), c.y + r * std::sin(atEnd + sense * reach)};
  e.extendedLength = r * (turn + reach);
  return e;
}

FcPoint2d Narrow(const WidePt& p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

std::size_t NearestSide(const std::vector<WideSegment>& segments, const WidePt& p) {
  std::size_t nearest = 0;
  Wide best = 1e300L;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const WideSegment& s = segments[k];
    const WidePt m = s.IsArc() ? s.Middle() : WidePt{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
    const Wide d = std::hypot(m.x - p.x, m.y - p.y);
    if (d < best) {
      best = d;
      nearest = k;
    }
  }
  return nearest;
}

// The point `away` to the right of the side's middle, square to its
// chord, as an arc's middle leaves it too.
WidePt RightOfMiddle(const WideSegment& side, Wide away) {
  const WidePt middle = side.IsArc() ? side.Middle() : WidePt{(side.a.x + side.b.x) / 2, (side.a.y + side.b.y) / 2};
  const Wide chord = side.Chord();
  return {middle.x + away * (side.b.y - side.a.y) / chord, middle.y - away * (side.b.x - side.a.x) / chord};
}

OffsetSets OffsetsOf(const FcPolyline& polyline, const FcPoint2d& through, double distance) {
  OffsetSets sets;
  for (const OffsetGapType gap : {kGapExtend, kGapRound, kGapStraight}) {
    sets.byGap[gap] = OffsetCopiesOf(polyline, through, distance, gap);
  }
  return sets;
}

// Every measure of the outline as placed, started at vertex `first`.
Measures Measure(ArcMeasures& drawing, const FcPolyline& outline, const Edits& edits, const FcMatrix2d& matrix,
                 double scale, int first, Wide size) {
  Measures m;
  std::unique_ptr<FcPolyline> placed(StartedAt(outline, first));
  const std::vector<WideSegment> segments = SegmentsOf(placed->GetVertices(), true);
  m.length = placed->GetLength();
  m.area = placed->GetArea();
  m.hatch = ArcMeasures::HatchArea(*placed, 1e-5 * static_cast<double>(size) * scale);
  m.extents = drawing.InDrawing(placed->Clone(), [&](FcEntity&) { return drawing.Extents(); });
  m.listed = drawing.InDrawing(placed->Clone(), [&](FcEntity& e) { return drawing.Listed(e); });
  // Offset outwards by a fiftieth of the figure through a point just off
  // the middle of the watched side. Outwards is right of a
  // counter-clockwise outline's sides, left of a clockwise one's.
  const WideSegment& side = segments[NearestSide(segments, WideImage(matrix, edits.middle))];
  const Wide away = (SignedAreaOf(segments) > 0 ? 1e-3L : -1e-3L) * size * scale;
  m.offsets = OffsetsOf(*placed, Narrow(RightOfMiddle(side, away)), 0.02 * static_cast<double>(size) * scale);
  const std::size_t trimSide = NearestSide(segments, WideImage(matrix, edits.middle));
  m.trimmedLength = drawing.Trim(static_cast<FcPolyline*>(placed->Clone()), static_cast<int>(trimSide),
                                 Narrow(WideImage(matrix, edits.middle)), static_cast<double>(edits.trimRadius) * scale);
  return m;
}

// The watched side alone as an open polyline, placed, and extended.
void MeasureExtension(ArcMeasures& drawing, const std::vector<Vertex>& figure, const Edits& edits,
                      const Placement& placement, Measures& m) {
  const Vertex& from = figure[edits.side];
  const Vertex& to = figure[(edits.side + 1) % figure.size()];
  FcPolyline* open = PolylineFrom({from, {to.x, to.y, 0.0}}, false);
  const FcMatrix2d matrix = placement.Matrix();
  open->Transform(matrix);
  if (placement.reversed) open->Reverse();
  m.extended = drawing.Extend(open, Narrow(WideImage(matrix, edits.boundary)),
                              static_cast<double>(edits.boundaryRadius) * placement.scale, placement.reversed,
                              m.extendedEnd, m.extendedLength);
}

// The counter-clockwise outline opened where its watched side starts, so
// that the side comes first and the one before it is left out, placed, and
// offset outwards by a fiftieth of the figure through a point just off the
// middle of the watched side.
void MeasureOpenOffsets(const std::vector<Vertex>& figure, const Edits& edits, const Placement& placement, Wide size,
                        Measures& m) {
  std::vector<Vertex> opened;
  for (std::size_t k = 0; k < figure.size(); ++k) opened.push_back(figure[(edits.side + k) % figure.size()]);
  opened.back().bulge = 0.0;
  std::unique_ptr<FcPolyline> open(PolylineFrom(opened, false));
  const FcMatrix2d matrix = placement.Matrix();
  open->Transform(matrix);
  if (placement.reversed) open->Reverse();
  const Vertex& from = figure[edits.side];
  const Vertex& to = figure[(edits.side + 1) % figure.size()];
  const WideSegment side{{from.x, from.y}, {to.x, to.y}, from.bulge};
  m.openOffsets = OffsetsOf(*open, Narrow(WideImage(matrix, RightOfMiddle(side, 1e-3L * size))),
                            0.02 * static_cast<double>(size) * placement.scale);
}

// How many cases each measure failed, over the whole run.
std::map<std::string, int>& Tally() {
  static std::map<std::string, int> tally;
  return tally;
}

struct Check {
  std::string figure;
  std::string placement;
  int faults = 0;
  int cases = 0;

  void Near(const char* what, Wide got, Wide expected, Wide slack) {
    if (std::fabs(got - expected) <= slack) return;
    ++faults;
    ++Tally()[what];
    if (faults <= 2) {
      ADD_FAILURE() << figure << ", " << placement << ": " << what << " " << static_cast<double>(got) << " against "
                    << static_cast<double>(expected) << " within " << static_cast<double>(slack);
    }
  }
  void PointNear(const char* what, const WidePt& got, const WidePt& expected, Wide slack) {
    Near(what, std::hypot(got.x - expected.x, got.y - expected.y), 0, slack);
  }
};

// The copies as placed by the matrix, their arcs turned over by a mirror.
std::vector<OffsetCopy> ImageOf(const std::vector<OffsetCopy>& copies, const FcMatrix2d& matrix, bool mirrored) {
  std::vector<OffsetCopy> image = copies;
  for (OffsetCopy& copy : image) {
    for (PolylineVertex& v : copy.vertices) {
      const WidePt at = WideImage(matrix, {v.x, v.y});
      v.x = static_cast<double>(at.x);
      v.y = static_cast<double>(at.y);
      v.bulge = mirrored ? -v.bulge : v.bulge;
    }
  }
  return image;
}

std::vector<bulged::Chain> ChainsOf(const std::vector<OffsetCopy>& copies) {
  std::vector<bulged::Chain> chains;
  for (const OffsetCopy& copy : copies) chains.push_back(bulged::ChainOf(copy.vertices, copy.closed));
  return chains;
}

// Their whole length, and the area the closed ones hold.
std::pair<Wide, Wide> LengthAndAreaOf(const std::vector<OffsetCopy>& copies) {
  Wide length = 0;
  Wide area = 0;
  for (const OffsetCopy& copy : copies) {
    const std::vector<WideSegment> segments = SegmentsOf(copy.vertices, copy.closed);
    length += LengthOf(segments);
    if (copy.closed && !segments.empty()) area += std::fabs(SignedAreaOf(segments));
  }
  return {length, area};
}

// The copies of the placed figure against the image of those of the
// figure as drawn, by each gap setting: as many, as long, holding as
// much, and each point of either within the slack of the other, since
// Offset may make several.
void CheckCopies(Check& check, const std::string& what, const OffsetSets& placed, const OffsetSets& drawn,
                 const Placement& p, Wide lengthSlack, Wide areaSlack) {
  const Wide s = p.scale;
  for (const int gap : {kGapExtend, kGapRound, kGapStraight}) {
    const std::string name = what + " with gap setting " + std::to_string(gap);
    const std::vector<OffsetCopy>& got = placed.byGap[gap];
    const std::vector<OffsetCopy> image = ImageOf(drawn.byGap[gap], p.Matrix(), p.mirror);
    check.Near((name + ": copies").c_str(), got.size(), image.size(), 0);
    const auto [length, area] = LengthAndAreaOf(got);
    const auto [drawnLength, drawnArea] = LengthAndAreaOf(drawn.byGap[gap]);
    check.Near((name + ": length").c_str(), length, s * drawnLength, lengthSlack);
    check.Near((name + ": area").c_str(), area, s * s * drawnArea, areaSlack);
    if (got.empty() || image.empty()) continue;
    const std::vector<bulged::Chain> gotChains = ChainsOf(got);
    const std::vector<bulged::Chain> imageChains = ChainsOf(image);
    const Wide apart = std::max(bulged::FarthestFrom(bulged::SamplesOf(gotChains, 6), imageChains),
                                bulged::FarthestFrom(bulged::SamplesOf(imageChains, 6), gotChains));
    check.Near((name + ": copies as sets").c_str(), apart, 0, lengthSlack);
  }
}

// Runs `check` on `perSeed` curves of each seed, each answering its
// faults; answers how many curves failed, and prints the counts.
template <typename CheckOne>
int FailedCurves(std::initializer_list<unsigned> fixed, int perSeed, const char* what, CheckOne check) {
  int failed = 0;
  int curves = 0;
  int cases = 0;
  for (const unsigned seed : PropertySeeds(fixed)) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    FigureMaker maker(seed);
    for (int k = 0; k < perSeed; ++k) {
      ++curves;
      if (check(maker, cases) > 0) ++failed;
    }
  }
  std::printf("%d of %d %s failed, %d placed cases\n", failed, curves, what, cases);
  for (const auto& [measure, count] : Tally()) std::printf("  %s: %d cases\n", measure.c_str(), count);
  return failed;
}

std::string Describe(const std::vector<Vertex>& figure) {
  std::string text = "outline";
  char buffer[96];
  for (const Vertex& v : figure) {
    std::snprintf(buffer, sizeof buffer, " (%.17g, %.17g, %.17g)", v.x, v.y, v.bulge);
    text += buffer;
  }
  return text;
}

// One figure through every placement and start vertex; answers the faults.
int CheckFigure(ArcMeasures& drawing, FigureMaker& maker, const std::vector<Vertex>& figure, int& cases) {
  std::unique_ptr<FcPolyline> base(PolylineFrom(figure, true));
  const std::vector<WideSegment> segments = SegmentsOf(base->GetVertices(), true);
  const Wide size = BoxOf(segments).Size();
  const Edits edits = EditsOf(segments);
  const double facing = FacingOf(segments[edits.side]);
  // The figure as drawn, unmoved, for what the references cannot give.
  ArcMeasures& d = drawing;
  const Measures at = Measure(d, *base, edits, FcMatrix2d{}, 1.0, 0, size);
  Measures baseExtension;
  MeasureExtension(d, figure, edits, Placement{}, baseExtension);
  MeasureOpenOffsets(figure, edits, Placement{}, size, baseExtension);
  Check check{Describe(figure), "as drawn"};
  const Slack unit = SlackOf(segments, size);
  check.PointNear("extended end", baseExtension.extendedEnd, edits.reached, 1e-7L * size + unit.Length());
  check.Near("extended length", baseExtension.extendedLength, edits.extendedLength, 1e-7L * size + unit.Length());
  check.Near("trimmed length", at.trimmedLength, edits.trimmed, 1e-7L * size + unit.Length());
  const double turns[] = {0.0, kPi / 2, kPi, 1.5 * kPi, maker.Uniform(0.0, 2.0 * kPi)};
  for (const double turn : turns) {
    Placement p = PlacementFacing(maker, turn, 9.0);
    p.turn -= facing;
    p.reversed = maker.Chance(0.5);
    const FcMatrix2d matrix = p.Matrix();
    std::unique_ptr<FcPolyline> moved(PolylineFrom(figure, true));
    moved->Transform(matrix);
    if (p.reversed) moved->Reverse();
    const Wide s = p.scale;
    Measures extension;
    MeasureExtension(d, figure, edits, p, extension);
    MeasureOpenOffsets(figure, edits, p, size, extension);
    for (int first = 0; first < moved->GetVertexCount(); ++first) {
      ++cases;
      check.placement = p.Describe() + ", from vertex " + std::to_string(first);
      std::unique_ptr<FcPolyline> started(StartedAt(*moved, first));
      const std::vector<WideSegment> own = SegmentsOf(started->GetVertices(), true);
      const Slack slack = SlackOf(own, size * s);
      const Measures m = Measure(d, *moved, edits, matrix, p.scale, first, size);
      const Wide length = LengthOf(own);
      const Wide area = std::fabs(SignedAreaOf(own));
      check.Near("length against the reference", m.length, length, slack.Length());
      check.Near("length against the figure's", m.length, s * at.length, slack.Length());
      check.Near("area against the reference", m.area, area, slack.Area());
      check.Near("area against the figure's", m.area, s * s * at.area, slack.Area());
      check.Near("hatch area", m.hatch, area, 1e-4L * size * size * s * s + slack.Area());
      const WideBox box = BoxOf(own);
      // An arc's turning points are placed from its centre, which for the
      // flattest arcs lies 2.5e7 chords away and rounds by 3e-9 chords.
      check.PointNear("extents' lower corner", m.extents.min, box.min, 1e-8L * size * s + slack.Length());
      check.PointNear("extents' upper corner", m.extents.max, box.max, 1e-8L * size * s + slack.Length());
      check.Near("listed length", m.listed, length, 1e-8L + slack.Length());
      check.Near("trimmed length", m.trimmedLength, s * at.trimmedLength, 1e-7L * size * s + slack.Length());
      CheckCopies(check, "offset", m.offsets, at.offsets, p, 1e-7L * size * s + slack.Length(),
                  1e-7L * size * size * s * s + slack.Area());
      if (first != 0) continue;
      check.Near("extended", extension.extended, 1, 0);
      check.PointNear("extended end", extension.extendedEnd, WideImage(matrix, baseExtension.extendedEnd),
                      1e-7L * size * s + slack.Length());
      check.Near("extended length", extension.extendedLength, s * baseExtension.extendedLength,
                 1e-7L * size * s + slack.Length());
      CheckCopies(check, "open offset", extension.openOffsets, baseExtension.openOffsets, p,
                  1e-7L * size * s + slack.Length(), 1e-7L * size * size * s * s + slack.Area());
    }
  }
  return check.faults;
}

}  // namespace

TEST(ArcMeasures, EveryMeasureOfBulgedOutlinesFollowsEveryPlacementAndAgreesWithTheReference) {
  ArcMeasures drawing;
  EXPECT_EQ(FailedCurves({20261219u, 107u}, 8, "outlines", [&](FigureMaker& maker, int& cases) {
              const std::vector<Vertex> figure = maker.Chance(0.6) ? maker.Quad() : maker.Rounded();
              return CheckFigure(drawing, maker, figure, cases);
            }),
            0);
}

namespace {

// One arc about the origin of radius 1 whose middle faces angle 0, through
// every placement: what it measures against the image of the arc.
int CheckArc(ArcMeasures& drawing, FigureMaker& maker, double turn, int& cases) {
  const double sweep = turn;
  Check check{"arc turning " + std::to_string(sweep), ""};
  const double facings[] = {0.0, kPi / 2, kPi, 1.5 * kPi, maker.Uniform(0.0, 2.0 * kPi)};
  for (const double facing : facings) {
    const Placement p = PlacementFacing(maker, facing, 10.0);
    const Wide reach = std::hypot(p.shift.x, p.shift.y);
    check.placement = p.Describe();
    ++cases;
    auto* arc = new FcArc;
    arc->SetRadius(1.0);
    arc->SetStartAngle(-sweep / 2);
    arc->SetEndAngle(sweep / 2);
    arc->NormalizeAngles();
    arc->Transform(p.Matrix());
    const Wide r = p.scale;
    const WidePt centre{p.shift.x, p.shift.y};
    const Wide slack = 1e-9L * r * sweep + 64 * kEps * r * 8;
    const Wide reachSlack = 1e-9L * r + 64 * kEps * (reach + r);
    check.Near("length", arc->GetLength(), r * Wide(sweep), slack);
    const Wide lens = WideSegment{{0, 0}, {std::sin(sweep / 2.0L) * 2 * r, 0}, std::tan(Wide(sweep) / 4)}.Lens();
    check.Near("area", arc->GetArea(), lens, 1e-9L * lens + 64 * kEps * r * r * 8);
    WideBox box;
    AddArcBox(centre, r, Wide(facing) - Wide(sweep) / 2, sweep, box);
    const WideBox extents = drawing.InDrawing(arc->Clone(), [&](FcEntity&) { return drawing.Extents(); });
    check.PointNear("extents' lower corner", extents.min, box.min, reachSlack);
    check.PointNear("extents' upper corner", extents.max, box.max, reachSlack);
    check.Near("listed length", drawing.InDrawing(arc, [&](FcEntity& e) { return drawing.Listed(e); }),
               r * Wide(sweep), 1e-8L + slack);
  }
  return check.faults;
}

}  // namespace

TEST(ArcMeasures, EveryMeasureOfArcsFollowsEveryPlacementWhateverTheirTurn) {
  ArcMeasures drawing;
  // Turns of bulges from 1e-12 to 1e6 (a ten-thousandth of a turn of a
  // radian less than the whole), many of them below 2e-7.
  EXPECT_EQ(FailedCurves({20261220u, 107u}, 40, "arcs", [&](FigureMaker& maker, int& cases) {
              const double bulge =
                  std::pow(10.0, maker.Chance(0.25) ? maker.Uniform(-9.5, -7.3) : maker.Uniform(-12.0, 6.0));
              return CheckArc(drawing, maker, 4.0 * std::atan(bulge), cases);
            }),
            0);
}

namespace {

std::vector<Vertex> Rectangle(double w, double h, double bulge) {
  return {{0, 0, bulge}, {w, 0, bulge}, {w, h, bulge}, {0, h, bulge}};
}

std::vector<Vertex> Scaled(std::vector<Vertex> figure, double by) {
  for (Vertex& v : figure) {
    v.x *= by;
    v.y *= by;
  }
  return figure;
}

// Length, area, hatch, extents and LIST of a closed outline from every
// start vertex, both ways round, against what it truly measures.
void ExpectOutlineMeasures(ArcMeasures& drawing, const std::vector<Vertex>& figure, Wide length, Wide area,
                           const WideBox& box, const std::string& what) {
  std::unique_ptr<FcPolyline> outline(PolylineFrom(figure, true));
  std::unique_ptr<FcPolyline> reversed(PolylineFrom(figure, true));
  reversed->Reverse();
  const Wide size = box.Size();
  for (const FcPolyline* drawn : {outline.get(), reversed.get()}) {
    for (int first = 0; first < drawn->GetVertexCount(); ++first) {
      SCOPED_TRACE(what + (drawn == reversed.get() ? ", reversed" : "") + ", from vertex " + std::to_string(first));
      std::unique_ptr<FcPolyline> placed(StartedAt(*drawn, first));
      EXPECT_NEAR(placed->GetLength(), static_cast<double>(length), static_cast<double>(1e-9L * length));
      EXPECT_NEAR(placed->GetArea(), static_cast<double>(area), static_cast<double>(1e-9L * area));
      EXPECT_NEAR(static_cast<double>(ArcMeasures::HatchArea(*placed, 1e-5 * static_cast<double>(size))),
                  static_cast<double>(area), static_cast<double>(1e-4L * area));
      const WideBox extents = drawing.InDrawing(placed->Clone(), [&](FcEntity&) { return drawing.Extents(); });
      EXPECT_NEAR(static_cast<double>(std::hypot(extents.min.x - box.min.x, extents.min.y - box.min.y)), 0.0,
                  static_cast<double>(1e-9L * size));
      EXPECT_NEAR(static_cast<double>(std::hypot(extents.max.x - box.max.x, extents.max.y - box.max.y)), 0.0,
                  static_cast<double>(1e-9L * size));
      const Wide listed = drawing.InDrawing(placed->Clone(), [&](FcEntity& e) { return drawing.Listed(e); });
      EXPECT_NEAR(static_cast<double>(listed), static_cast<double>(length), static_cast<double>(1e-8L + 1e-9L * length));
    }
  }
}

}  // namespace

// An arc that is no chord but turns through less than 2e-7 radians, its
// middle due +x of its centre, measured length 0 and hatched and boxed as
// a whole disc, and an arc entity so turned was a whole circle: its ends
// were snapped to one angle. The left side of a 1000 by 800 rectangle
// drawn downwards so bulged, and arcs of radius 1e10 turning 1e-8.
TEST(ArcMeasures, ArcsTurningThroughAlmostNothingMeasureWhatTheyTurn) {
  ArcMeasures drawing;
  for (const double bulge : {-1e-9, -3e-8, -4.9e-8}) {
    const std::vector<Vertex> figure = {{0, 0, 0}, {1000, 0, 0}, {1000, 800, 0}, {0, 800, bulge}};
    const WideSegment left{{0, 800}, {0, 0}, bulge};
    // Its middle lies inside, due +x of its centre.
    WideBox box;
    box.Add({0, 0});
    box.Add({1000, 800});
    ExpectOutlineMeasures(drawing, figure, 2800 + left.Length(), 8e5L + left.Lens(), box,
                          "left side of bulge " + testing::PrintToString(bulge));
    std::unique_ptr<FcPolyline> outline(PolylineFrom(figure, true));
    const std::vector<std::unique_ptr<FcPolyline>> copies = MakeOffsetPolyline(*outline, {1100, 400}, 10, kGapRound);
    ASSERT_EQ(copies.size(), 1U) << bulge;
    EXPECT_NEAR(copies[0]->GetLength(), 3600 + 20 * kPi, 1e-6) << bulge;
  }
  for (const double facing : {0.0, kPi / 2, kPi, 1.5 * kPi}) {
    SCOPED_TRACE(testing::Message() << "arc of radius 1e10 facing " << facing);
    auto* arc = new FcArc;
    arc->SetRadius(1e10);
    arc->SetStartAngle(facing - 5e-9);
    arc->SetEndAngle(facing + 5e-9);
    arc->NormalizeAngles();
    // The angles an arc keeps round by 9e-16 near a whole turn, 9e-6 of
    // this radius: that much the sweep itself holds.
    EXPECT_NEAR(arc->GetLength(), 100.0, 2e-5);
    EXPECT_NEAR(arc->GetArea(), 1e20 * std::pow(1e-8, 3) / 12, 1e-6 * 1e20 * std::pow(1e-8, 3) / 12);
    WideBox box;
    AddArcBox({0, 0}, 1e10L, facing - 5e-9L, 1e-8L, box);
    const WideBox extents = drawing.InDrawing(arc, [&](FcEntity&) { return drawing.Extents(); });
    EXPECT_NEAR(static_cast<double>(extents.max.x - extents.min.x), static_cast<double>(box.max.x - box.min.x), 1e-5);
    EXPECT_NEAR(static_cast<double>(extents.max.y - extents.min.y), static_cast<double>(box.max.y - box.min.y), 1e-5);
  }
}

// Flatness was one distance: noise bulges on long sides stayed arcs about
// far centres, and the arcs of small drawings became chords.
TEST(ArcMeasures, FlatnessIsJudgedAgainstTheChordNotOneDistance) {
  ArcMeasures drawing;
  WideBox big;
  big.Add({0, 0});
  big.Add({1e9, 1e9});
  ExpectOutlineMeasures(drawing, Rectangle(1e9, 1e9, 1e-15), 4e9L, 1e18L, big, "1e9 square of bulges 1e-15");
  WideBox mid;
  mid.Add({0, 0});
  mid.Add({1e6, 1e6});
  ExpectOutlineMeasures(drawing, Rectangle(1e6, 1e6, 1e-12), 4e6L, 1e12L, mid, "1e6 square of bulges 1e-12");
  // The 50 by 40 rounded rectangle of corner radius 5, a millionth of it.
  const double corner = std::tan(kPi / 8);
  const std::vector<Vertex> rounded = {{5, 0, 0},   {45, 0, corner}, {50, 5, 0},  {50, 35, corner},
                                       {45, 40, 0}, {5, 40, corner}, {0, 35, 0},  {0, 5, corner}};
  WideBox small;
  small.Add({0, 0});
  small.Add({50e-6L, 40e-6L});
  ExpectOutlineMeasures(drawing, Scaled(rounded, 1e-6), (140 + 10 * std::numbers::pi_v<Wide>) * 1e-6L,
                        (2000 - (4 - std::numbers::pi_v<Wide>) * 25) * 1e-12L, small, "rounded rectangle at 1e-6");
  const std::vector<Vertex> square = {{0, 0, 0.1}, {1e-6, 0, 0}, {1e-6, 1e-6, 0}, {0, 1e-6, 0}};
  const WideSegment bottom{{0, 0}, {1e-6L, 0}, 0.1L};
  WideBox unit;
  unit.Add({0, -0.05e-6L});
  unit.Add({1e-6L, 1e-6L});
  ExpectOutlineMeasures(drawing, square, 3e-6L + bottom.Length(), 1e-12L + bottom.Lens(), unit,
                        "unit square at 1e-6 with a side of bulge 0.1");
}

// The edits of the same: Extend along a noise bulge made a long arc of it,
// and passed the near side of a circle along a flat arc; Offset of a small
// square lost its corners and Trim by a small circle cut nothing.
TEST(ArcMeasures, EditsOfFlatAndSmallArcsTakeTheirTrueShape) {
  ArcMeasures drawing;
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "extended at its start" : "extended at its end");
    FcPolyline* open = PolylineFrom({{-1e9, 0, 0}, {0, 0, -1e-16}, {1e9, 0, 0}}, false);
    if (reversed) open->Reverse();
    WidePt end;
    Wide length = 0;
    ASSERT_TRUE(drawing.Extend(open, {3e9, 0}, 5e8, reversed, end, length));
    EXPECT_NEAR(static_cast<double>(length), 3.5e9, 1e-3);
    EXPECT_NEAR(static_cast<double>(end.x), 2.5e9, 1e-3);
  }
  for (const double side : {1e3, 1e6, 1e9}) {
    for (const double bulge : {1e-8, -1e-8, 3e-8}) {
      for (int turn = 0; turn < 8; ++turn) {
        SCOPED_TRACE(testing::Message() << "side " << side << ", bulge " << bulge << ", turn " << turn);
        Placement p;
        p.turn = turn * kPi / 4;
        p.mirror = turn % 2 == 1;
        FcPolyline* open = PolylineFrom({{0, 0, bulge}, {side, 0, 0}}, false);
        open->Transform(p.Matrix());
        // The arc bends off its chord by no more than a ten-millionth of
        // it at 1.25 chords along: the reach is taken along the chord.
        const WidePt near = WideImage(p.Matrix(), {1.25L * side, 0});
        WidePt end;
        Wide length = 0;
        ASSERT_TRUE(drawing.Extend(open, Narrow(WideImage(p.Matrix(), {1.5L * side, 0})), 0.25 * side, false, end,
                                   length));
        EXPECT_NEAR(static_cast<double>(std::hypot(end.x - near.x, end.y - near.y)), 0.0, 1e-6 * side);
        EXPECT_NEAR(static_cast<double>(length), 1.25 * side, 1e-6 * side);
      }
    }
  }
  std::unique_ptr<FcPolyline> square(PolylineFrom(Rectangle(1e-6, 1e-6, 0.0), true));
  const std::vector<std::unique_ptr<FcPolyline>> copies = MakeOffsetPolyline(*square, {0.5e-6, -1e-7}, 5e-8, kGapRound);
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_EQ(copies[0]->GetVertexCount(), 8);
  EXPECT_NEAR(copies[0]->GetLength(), 4e-6 + 2 * kPi * 5e-8, 1e-15);
  const Wide left = drawing.Trim(PolylineFrom(Rectangle(1e-6, 1e-6, 0.0), true), 0, {0.5e-6, 0}, 1e-7);
  EXPECT_NEAR(static_cast<double>(left), 3.8e-6, 1e-15);
}

namespace {

// A rectangle 1 wide and `height` high about the origin, counter-clockwise,
// its corners rounded to radius r by quarter arcs from vertices 1, 3, 5
// and 7, its straight sides bulged by `side`.
std::vector<Vertex> RoundedRectangle(double height, double r, double side) {
  const double w = 0.5;
  const double h = height / 2;
  const double corner = std::tan(kPi / 8);
  return {{-w + r, -h, side}, {w - r, -h, corner}, {w, -h + r, side}, {w, h - r, corner},
          {w - r, h, side},   {-w + r, h, corner}, {-w, h - r, side}, {-w, -h + r, corner}};
}

// What a rounded rectangle measures and what the edits of its first corner
// arc make of it, placed.
struct CornerEdits {
  Wide area = 0;
  Wide offsetLength = 0;
  Wide offsetArea = 0;
  Wide trimmed = 0;
  WidePt reached;
  Wide extendedLength = 0;
};

// The corner arc from vertex 1 to vertex 2 is trimmed about its middle by
// a circle of 0.3 of its chord, and, alone, extended on along its circle
// to one whose centre lies 0.4 radians on, of 0.4 of the chord over those
// 0.4 radians; the copy goes outwards by 0.02 through a point below the
// bottom side.
CornerEdits EditCorner(ArcMeasures& drawing, const std::vector<Vertex>& figure, const Placement& p) {
  const FcMatrix2d m = p.Matrix();
  CornerEdits e;
  std::unique_ptr<FcPolyline> outline(PolylineFrom(figure, true));
  outline->Transform(m);
  e.area = outline->GetArea();
  MeasureCopies(MakeOffsetPolyline(*outline, Narrow(WideImage(m, {0, figure[0].y - 0.001})), 0.02 * p.scale, kGapRound),
                e.offsetLength, e.offsetArea);
  const WideSegment corner{{figure[1].x, figure[1].y}, {figure[2].x, figure[2].y}, figure[1].bulge};
  const WidePt c = corner.Centre();
  const Wide r = corner.Radius();
  e.trimmed = drawing.Trim(outline.release(), 1, Narrow(WideImage(m, corner.Middle())),
                           static_cast<double>(0.3L * corner.Chord()) * p.scale);
  const Wide atEnd = std::atan2(corner.b.y - c.y, corner.b.x - c.x);
  const WidePt boundary{c.x + r * std::cos(atEnd + 0.4L), c.y + r * std::sin(atEnd + 0.4L)};
  FcPolyline* open = PolylineFrom({figure[1], {figure[2].x, figure[2].y, 0.0}}, false);
  open->Transform(m);
  drawing.Extend(open, Narrow(WideImage(m, boundary)), static_cast<double>(0.8L * r * std::sin(0.2L)) * p.scale,
                 false, e.reached, e.extendedLength);
  return e;
}

}  // namespace

// A rounded square whose sides bulge by 3e-8 and a rounded rectangle whose
// short sides are 0.09 long, each a unit wide with corners of radius 0.04,
// measure and edit a millionth as wide, at the origin and 100 out, as the
// unit figure does scaled. The fixed tolerance was a tenth of the small
// figure: its copy took the copies of neighbouring sides, 2e-8 off, to
// meet round a corner and dropped a short side as of no length, its trim
// took the two cuts of a corner arc for one and left it whole, and its
// corner arc, extended, took a circle of its own size 4e-8 off its centre
// for one about the same centre and met nothing.
TEST(ArcMeasures, AreasAndEditsOfFiguresAMillionthWideFollowTheirUnitImage) {
  ArcMeasures drawing;
  const Wide pi = std::numbers::pi_v<Wide>;
  const struct {
    const char* what;
    std::vector<Vertex> figure;
  } cases[] = {
      {"rounded square of bulged sides", RoundedRectangle(1.0, 0.04, 3e-8)},
      {"rounded rectangle of short sides", RoundedRectangle(0.17, 0.04, 0.0)},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<FcPolyline> drawn(PolylineFrom(c.figure, true));
    const std::vector<WideSegment> unitSegments = SegmentsOf(drawn->GetVertices(), true);
    const Wide length = LengthOf(unitSegments);
    const Wide area = SignedAreaOf(unitSegments);
    const CornerEdits unit = EditCorner(drawing, c.figure, Placement{});
    // The unit figure against what it truly measures; its copy is the
    // outline grown by the offset, its sides' turn of 1.2e-7 aside.
    EXPECT_NEAR(static_cast<double>(unit.area), static_cast<double>(area), 1e-12) << c.what;
    EXPECT_NEAR(static_cast<double>(unit.offsetLength), static_cast<double>(length + 2 * pi * 0.02L), 1e-8)
        << c.what;
    EXPECT_NEAR(static_cast<double>(unit.offsetArea), static_cast<double>(area + 0.02L * length + pi * 0.0004L),
                1e-8)
        << c.what;
    EXPECT_NEAR(static_cast<double>(unit.trimmed),
                static_cast<double>(length - 4 * 0.04L * std::asin(0.3L * std::sqrt(2.0L) / 2)), 1e-12)
        << c.what;
    EXPECT_NEAR(static_cast<double>(unit.extendedLength),
                static_cast<double>(0.04L * (pi / 2 + 0.4L - 2 * std::asin(0.4L * std::sin(0.2L)))), 1e-12)
        << c.what;
    for (const FcPoint2d shift : {FcPoint2d{0, 0}, FcPoint2d{100, -40}}) {
      Placement p;
      p.turn = 0.3;
      p.scale = 1e-6;
      p.shift = shift;
      SCOPED_TRACE(testing::Message() << c.what << ", " << p.Describe());
      const CornerEdits tiny = EditCorner(drawing, c.figure, p);
      const Wide s = p.scale;
      const Wide rounding = 256 * kEps * std::hypot(shift.x, shift.y);
      const auto expectScaled = [&](const char* what, Wide got, Wide unitValue, Wide power) {
        const Wide slack = 1e-7L * std::pow(s, power) + rounding * std::pow(s, power - 1);
        EXPECT_NEAR(static_cast<double>(got), static_cast<double>(unitValue * std::pow(s, power)),
                    static_cast<double>(slack))
            << what;
      };
      expectScaled("area", tiny.area, unit.area, 2);
      expectScaled("offset length", tiny.offsetLength, unit.offsetLength, 1);
      expectScaled("offset area", tiny.offsetArea, unit.offsetArea, 2);
      expectScaled("trimmed length", tiny.trimmed, unit.trimmed, 1);
      expectScaled("extended length", tiny.extendedLength, unit.extendedLength, 1);
      const WidePt reached = WideImage(p.Matrix(), unit.reached);
      expectScaled("extended end", std::hypot(tiny.reached.x - reached.x, tiny.reached.y - reached.y), 0, 1);
    }
  }
}

namespace {

// The box of the image through the matrix of the ellipse arc (cos t,
// ratio sin t) over the parameters from t0 on by a turn: its ends, and
// where the image's x or y turns back.
WideBox EllipseImageBox(const FcMatrix2d& m, Wide ratio, Wide t0, Wide turn) {
  const Wide pi = std::numbers::pi_v<Wide>;
  const auto at = [&](Wide t) { return WideImage(m, {std::cos(t), ratio * std::sin(t)}); };
  WideBox box;
  box.Add(at(t0));
  box.Add(at(t0 + turn));
  for (const Wide base : {std::atan2(Wide(m.b) * ratio, Wide(m.a)), std::atan2(Wide(m.e) * ratio, Wide(m.d))}) {
    for (const Wide t : {base, base + pi}) {
      Wide along = std::fmod(t - t0, 2 * pi);
      if (along < 0) along += 2 * pi;
      if (along <= turn) box.Add(at(t0 + along));
    }
  }
  return box;
}

int CheckEllipseArc(ArcMeasures& drawing, FigureMaker& maker, double turn, double ratio, int& cases) {
  Check check{"ellipse arc of ratio " + std::to_string(ratio) + " turning " + std::to_string(turn), ""};
  const double facings[] = {0.0, kPi / 2, kPi, 1.5 * kPi, maker.Uniform(0.0, 2.0 * kPi)};
  for (const double facing : facings) {
    const Placement p = PlacementFacing(maker, facing, 9.0);
    const Wide reach = std::hypot(p.shift.x, p.shift.y);
    check.placement = p.Describe();
    ++cases;
    auto* ellipse = new FcEllipse;
    ellipse->SetRadiusRatio(ratio);
    ellipse->SetMajorAxis({1.0, 0.0});
    ellipse->SetAnglesFromParams(-turn / 2, turn / 2);
    ellipse->NormalizeAngles();
    ellipse->Transform(p.Matrix());
    const Wide s = p.scale;
    // The area of the circle's segment over the same turn of the
    // parameter, stretched. An end angle near a whole turn keeps the turn
    // to 9e-16 of a radian, a flat ellipse turns that rounding of its
    // angles into as many times more of its parameter's turn as its major
    // axis is its minor, and the ends' images round as far out as the
    // ellipse lies.
    const Wide area = s * s * ratio / 2 * WideSegment::TurnLessSine(turn);
    check.Near("ellipse area", ellipse->GetArea(), area,
               area * (1e-9L + 3 * 64 * kEps / (turn * ratio)) + 64 * kEps * reach * s);
    const WideBox box = EllipseImageBox(p.Matrix(), ratio, Wide(-turn) / 2, turn);
    const WideBox extents = drawing.InDrawing(ellipse, [&](FcEntity&) { return drawing.Extents(); });
    // The box is walked along the finest chords an ellipse makes, which
    // cut inside it by up to 1.2e-7 of its size.
    const Wide slack = 2e-7L * s + 64 * kEps * (reach + s);
    check.PointNear("ellipse extents' lower corner", extents.min, box.min, slack);
    check.PointNear("ellipse extents' upper corner", extents.max, box.max, slack);
  }
  return check.faults;
}

}  // namespace

TEST(ArcMeasures, EveryMeasureOfEllipseArcsFollowsEveryPlacementWhateverTheirTurn) {
  ArcMeasures drawing;
  EXPECT_EQ(FailedCurves({20261221u, 107u}, 20, "ellipse arcs", [&](FigureMaker& maker, int& cases) {
              const double bulge =
                  std::pow(10.0, maker.Chance(0.25) ? maker.Uniform(-8.5, -7.3) : maker.Uniform(-8.5, 6.0));
              const double ratio = maker.Chance(0.2) ? 1.0 : maker.Uniform(0.05, 1.0);
              return CheckEllipseArc(drawing, maker, 4.0 * std::atan(bulge), ratio, cases);
            }),
            0);
}

namespace {

// A drawing that breaks one curve at two points and answers the ends of
// the pieces left, each piece's start and end.
class CurveBreaks {
 public:
  CurveBreaks() { CurrentThreadSlot().graph = &graph_; }
  ~CurveBreaks() { CurrentThreadSlot() = {}; }

  template <typename Curve, typename Break>
  std::vector<std::pair<WidePt, WidePt>> PiecesOf(Curve* curve, Break breakCurve, const FcPoint2d& first,
                                                  const FcPoint2d& second) {
    graph_.AddEntity(curve, false);
    FcEntSetsUndoItem undo;
    breakCurve(*curve, BreakPoints{graph_, undo, first, second});
    std::vector<std::pair<WidePt, WidePt>> ends;
    std::vector<FcEntity*> held;
    for (FcEntity* entity : *graph_.GetCurrentEntitySet()) held.push_back(entity);
    for (FcEntity* entity : held) {
      if (const auto* arc = dynamic_cast<const FcArc*>(entity)) {
        ends.push_back({Widen(arc->GetStartPoint()), Widen(arc->GetEndPoint())});
      } else if (const auto* ellipse = dynamic_cast<const FcEllipse*>(entity)) {
        ends.push_back({Widen(ellipse->GetPointAtAngle(ellipse->GetStartAngle())),
                        Widen(ellipse->GetPointAtAngle(ellipse->GetEndAngle()))});
      }
      delete graph_.RemoveEntity(entity);
    }
    return ends;
  }

 private:
  static WidePt Widen(const FcPoint2d& p) { return {p.x, p.y}; }

  FcGraph graph_;
};

Wide Apart(const WidePt& p, const WidePt& q) { return std::hypot(p.x - q.x, p.y - q.y); }

// How far the pieces' ends lie from those expected, each piece matched to
// the expected one nearest it whichever way it runs; a count that differs
// is as far as the figure is wide.
Wide EndsOff(const std::vector<std::pair<WidePt, WidePt>>& got,
             const std::vector<std::pair<WidePt, WidePt>>& expected, Wide wide) {
  if (got.size() != expected.size()) return wide;
  Wide worst = 0;
  for (const auto& [a, b] : got) {
    Wide best = wide;
    for (const auto& [c, d] : expected) {
      best = std::fmin(best, std::fmin(std::fmax(Apart(a, c), Apart(b, d)), std::fmax(Apart(a, d), Apart(b, c))));
    }
    worst = std::fmax(worst, best);
  }
  return worst;
}

// One arc, circle or ellipse (arc) of unit major radius about the origin
// whose middle faces angle 0, placed, broken at the images of two of its
// points: the pieces end where the images of the unit curve's ends and
// the break points lie. The curve's points are found from its angles, so
// they hold to the rounding of the angles where the curve lies.
int CheckCurveBreak(CurveBreaks& drawing, FigureMaker& maker, int& cases) {
  const int kind = static_cast<int>(maker.Uniform(0.0, 3.0));
  const double bulge = std::pow(10.0, maker.Chance(0.25) ? maker.Uniform(-9.5, -7.3) : maker.Uniform(-9.5, 6.0));
  const Wide turn = kind == 1 ? 2 * std::numbers::pi_v<Wide> : 4 * std::atan(Wide(bulge));
  const double ratio = kind == 2 && maker.Chance(0.8) ? maker.Uniform(0.05, 1.0) : 1.0;
  const bool whole = kind == 1 || (kind == 2 && maker.Chance(0.2));
  const Wide f1 = maker.Uniform(0.1, 0.4);
  const Wide f2 = maker.Uniform(0.6, 0.9);
  // Unit points by their part of the turn from its start, -turn/2 (from
  // the major axis's end for a whole curve, whose pieces meet there).
  const Wide from = whole ? 0 : -turn / 2;
  const auto unit = [&](Wide part) {
    const Wide angle = from + part * (whole ? 2 * std::numbers::pi_v<Wide> : turn);
    // A polar angle about an ellipse's centre meets it at ratio over the
    // length of (ratio cos, sin) of the unit circle's point.
    const Wide c = std::cos(angle);
    const Wide s = std::sin(angle);
    const Wide r = ratio / std::hypot(ratio * c, s);
    return WidePt{r * c, r * s};
  };
  Check check{(kind == 0 ? "arc turning " : kind == 1 ? "circle" : "ellipse of ratio " + std::to_string(ratio) +
                                                                         (whole ? "" : " turning ")) +
                  (whole ? std::string() : std::to_string(static_cast<double>(turn))),
              ""};
  const double facings[] = {0.0, kPi / 2, kPi, 1.5 * kPi, maker.Uniform(0.0, 2.0 * kPi)};
  for (const double facing : facings) {
    const Placement p = PlacementFacing(maker, facing, 9.0);
    const FcMatrix2d matrix = p.Matrix();
    const Wide reach = std::hypot(p.shift.x, p.shift.y) + p.scale;
    const Wide length = p.scale * (whole ? 2 * std::numbers::pi_v<Wide> : turn) * ratio;
    // The rounding of coordinates as far out, seen from the nearest point
    // of the curve, moves its angles and so its points.
    const Wide slack = 1e-9L * length + 1024 * kEps * reach / ratio;
    // Break points nearer each other or the ends than the rounding can
    // tell apart are no test of where a break falls.
    if (0.1L * length < 1e3L * slack) continue;
    ++cases;
    check.placement = p.Describe();
    const WidePt p1 = WideImage(matrix, unit(f1));
    const WidePt p2 = WideImage(matrix, unit(f2));
    // A mirror turns counter-clockwise to clockwise: a circle loses the
    // image of the unit part from the second point round to the first.
    const FcPoint2d first = Narrow(p.mirror && kind == 1 ? p2 : p1);
    const FcPoint2d second = Narrow(p.mirror && kind == 1 ? p1 : p2);
    std::vector<std::pair<WidePt, WidePt>> got;
    std::vector<std::pair<WidePt, WidePt>> expected;
    if (kind == 0) {
      auto* arc = new FcArc;
      arc->SetRadius(1.0);
      arc->SetStartAngle(static_cast<double>(-turn / 2));
      arc->SetEndAngle(static_cast<double>(turn / 2));
      arc->NormalizeAngles();
      arc->Transform(matrix);
      got = drawing.PiecesOf(arc, BreakArc, first, second);
      expected = {{WideImage(matrix, unit(0)), p1}, {p2, WideImage(matrix, unit(1))}};
    } else if (kind == 1) {
      auto* circle = new FcCircle;
      circle->SetRadius(1.0);
      circle->Transform(matrix);
      got = drawing.PiecesOf(circle, BreakCircle, first, second);
      expected = {{p1, p2}};
    } else {
      auto* ellipse = new FcEllipse;
      ellipse->SetMajorAxis({1.0, 0.0});
      ellipse->SetRadiusRatio(ratio);
      if (!whole) {
        ellipse->SetStartAngle(static_cast<double>(-turn / 2));
        ellipse->SetEndAngle(static_cast<double>(turn / 2));
      }
      ellipse->Transform(matrix);
      got = drawing.PiecesOf(ellipse, BreakEllipse, first, second);
      expected = whole ? std::vector<std::pair<WidePt, WidePt>>{{p1, p2}}
                       : std::vector<std::pair<WidePt, WidePt>>{{WideImage(matrix, unit(0)), p1},
                                                               {p2, WideImage(matrix, unit(1))}};
    }
    check.Near("break pieces' ends", EndsOff(got, expected, 2 * p.scale), 0, slack);
  }
  return check.faults;
}

}  // namespace

// Break of arcs, circles and ellipses placed as the outlines are, 1e-6 to
// 1e9 wide and up to 1e9 out, turned and mirrored: by one fixed angle a
// curve of a large radius and a small turn was left whole or lost a piece,
// 53 of these 300 curves in 175 of 1,225 placed cases.
TEST(ArcMeasures, BreakOfArcsCirclesAndEllipsesFollowsEveryPlacement) {
  CurveBreaks drawing;
  EXPECT_EQ(FailedCurves({20261222u, 111u}, 150, "broken curves",
                         [&](FigureMaker& maker, int& cases) { return CheckCurveBreak(drawing, maker, cases); }),
            0);
}
