#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "entities/polylines/polyline.h"
#include "tests/entities/polylines/offset_property_outlines.h"
#include "tests/support/bulged_crossings.h"
#include "tests/support/bulged_distance.h"
#include "tests/support/offset_copies.h"
#include "tests/support/polyline_expect.h"
#include "tests/support/property_seeds.h"

// Offset makes of a polyline what lies at the distance from it on the
// picked side and nothing else, whichever vertex it starts at and
// whichever way it runs, open or closed, with every gap setting: judged by
// a measure of distance of the test's own, worked out from the chords and
// bulges of the source and of each copy. The outlines are simple and of
// the kinds that part, nest or cross their copies: concave arcs of a
// radius below the distance, caps a hair off half a circle, two squares
// joined by a neck, combs, circles but for a gap, zigzags.

namespace offset_distance_property {

using bulged::Chain;
using bulged::Pt;
using bulged::Real;
using bulged::Seg;
using offset_outlines::Outline;
using offset_outlines::Trial;

const char* GapName(OffsetGapType gap) {
  switch (gap) {
    case kGapExtend: return "kGapExtend";
    case kGapRound: return "kGapRound";
    default: return "kGapStraight";
  }
}

Chain ChainOf(const std::vector<VertexXYB>& vertices, bool closed) {
  std::vector<PolylineVertex> v;
  for (const VertexXYB& at : vertices) v.push_back({.x = at.x, .y = at.y, .bulge = at.bulge});
  return bulged::ChainOf(v, closed);
}

// The outline drawn from vertex `first`, the other way round when
// `reversed`: each side keeps its arc, its bulge turned over with it.
std::vector<VertexXYB> Drawn(const Outline& o, int first, bool reversed) {
  std::vector<VertexXYB> v = o.vertices;
  const std::size_t n = v.size();
  if (reversed) {
    std::vector<VertexXYB> back(n);
    for (std::size_t j = 0; j < n; ++j) {
      back[j] = v[n - 1 - j];
      const bool side = o.closed || j + 1 < n;
      back[j].bulge = side ? 0.0 - v[(2 * n - 2 - j) % n].bulge : 0.0;
    }
    v = back;
  }
  std::rotate(v.begin(), v.begin() + first, v.end());
  return v;
}

// The offset as a unit test would write it.
std::string Pasted(const std::vector<VertexXYB>& v, bool closed, const Pt& through, double distance,
                   OffsetGapType gap) {
  std::string text = "PolylineOf({";
  char buffer[160];
  for (std::size_t k = 0; k < v.size(); ++k) {
    std::snprintf(buffer, sizeof buffer, "%s{%.17g, %.17g, %.17g}", k == 0 ? "" : ", ", v[k].x, v[k].y, v[k].bulge);
    text += buffer;
  }
  std::snprintf(buffer, sizeof buffer, "}, %s), through {%.17g, %.17g}, distance %.17g, %s", closed ? "true" : "false",
                static_cast<double>(through.x), static_cast<double>(through.y), distance, GapName(gap));
  return text + buffer;
}

// Counter-clockwise positive: the polygon of the chords and the lens each
// arc adds on its own side.
Real SignedArea(const Chain& chain) {
  Real area = 0;
  const Pt o = chain.front().a;
  for (const Seg& s : chain) {
    area += bulged::Cross(s.a - o, s.b - o) / 2;
    if (!s.IsArc()) continue;
    const Real turn = std::fabs(s.Turn());
    area += std::copysign(s.Radius() * s.Radius() / 2 * (turn - std::sin(turn)), s.bulge);
  }
  return area;
}

// A source vertex where the copies of its two sides part on the picked
// side, leaving the gap the gap setting fills.
struct Corner {
  Pt at;
  Real turn = 0;
  bool straight = false;
  // Where straight sides meet: the corner, the end of the copy of the side
  // coming in, the point where the copies of both sides, extended, meet,
  // and the start of the copy of the side going out.
  std::array<Pt, 4> mitre{};
  // Points of the round gap about it that lie at the distance from the
  // whole source.
  std::vector<Pt> roundGap;
};

// One outline offset on one side by one distance, and what any copy of it
// must hold to.
struct Case {
  std::string family;
  Chain source;
  bool closed = true;
  Real side = 1;  // +1 the left of the travel, -1 the right
  std::string sideName;
  double distance = 0;
  Pt through;
  Real size = 0;
  Real tolerance = 0;
  // Whether copies must come out: 1 they must, 0 none may, -1 either.
  int expect = -1;
  std::vector<Corner> corners;
  // Points on the copies of the sides that lie at the distance from the
  // whole source: every copy passes through each.
  std::vector<Pt> onPieces;
};

void AddCorners(Case& c) {
  const std::size_t n = c.source.size();
  const Real d = c.distance;
  for (std::size_t k = c.closed ? 0 : 1; k < n; ++k) {
    const Seg& in = c.source[(k + n - 1) % n];
    const Seg& out = c.source[k];
    const Real turn = bulged::TurnBetween(in, out);
    if (c.side * turn >= 0) continue;
    Corner corner{in.b, std::fabs(turn), !in.IsArc() && !out.IsArc(), {}, {}};
    const Pt n1 = c.side * bulged::Left(in.Tangent(1));
    const Pt n2 = c.side * bulged::Left(out.Tangent(0));
    const Real reach = d / std::cos(corner.turn / 2);
    corner.mitre = {in.b, in.b + d * n1, in.b + reach * bulged::Unit(n1 + n2), in.b + d * n2};
    for (const Real part : {0.25L, 0.5L, 0.75L}) {
      const Pt q = in.b + d * bulged::Unit((1 - part) * n1 + part * n2);
      if (bulged::DistanceTo(c.source, q) >= d - 1e-9L * c.size) corner.roundGap.push_back(q);
    }
    c.corners.push_back(corner);
  }
}

void AddPointsOnPieces(Case& c) {
  for (const Seg& s : c.source) {
    for (int k = 0; k < 8; ++k) {
      const Real t = (k + 0.5L) / 8;
      const Pt q = s.At(t) + (c.side * c.distance) * bulged::Left(s.Tangent(t));
      if (bulged::DistanceTo(c.source, q) >= c.distance - 1e-9L * c.size) c.onPieces.push_back(q);
    }
  }
}

// A point just off the middle of the longest side, on the picked side of
// it and nearer to it than to any other by far.
std::optional<Pt> PointBeside(const Case& c) {
  std::size_t longest = 0;
  for (std::size_t k = 0; k < c.source.size(); ++k) {
    if (c.source[k].Length() > c.source[longest].Length()) longest = k;
  }
  const Seg& s = c.source[longest];
  Real off = 0.02L * std::min<Real>(c.distance, s.Chord());
  if (s.IsArc()) off = std::min(off, 0.02L * s.Radius());
  for (int tries = 0; tries < 3; ++tries, off /= 10) {
    const Pt p = s.At(0.5L) + (c.side * off) * bulged::Left(s.Tangent(0.5L));
    bool clear = true;
    for (std::size_t k = 0; k < c.source.size(); ++k) {
      if (k != longest && c.source[k].DistanceTo(p) <= 3 * off) clear = false;
    }
    if (clear) return p;
  }
  return std::nullopt;
}

// The case of the trial, none where it lies too near the outline's depth
// to tell whether an inward copy is there.
std::optional<Case> CaseOf(const Outline& o, const Trial& trial) {
  Case c;
  c.family = o.family;
  c.source = ChainOf(o.vertices, o.closed);
  c.closed = o.closed;
  c.distance = trial.distance;
  const bulged::Box box = bulged::BoxOf(c.source);
  c.size = box.Size();
  const Real reach = std::max({std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.max.x), std::fabs(box.max.y)});
  c.tolerance = 1e-6L * c.size + 256 * DBL_EPSILON * reach;
  if (!o.closed) {
    c.side = trial.inward ? 1 : -1;
    c.sideName = trial.inward ? "left" : "right";
    AddCorners(c);
    AddPointsOnPieces(c);
    const std::optional<Pt> beside = PointBeside(c);
    if (!beside) return std::nullopt;
    c.through = *beside;
    c.expect = c.onPieces.empty() ? -1 : 1;
    return c;
  }
  const bool counterClockwise = SignedArea(c.source) > 0;
  c.side = (trial.inward == counterClockwise) ? 1 : -1;
  c.sideName = trial.inward ? "inward" : "outward";
  if (trial.inward) {
    const bulged::Depth depth = bulged::DepthOf(c.source, 80);
    const Real margin = 1e-3L * c.size;
    if (trial.distance > depth.low - margin && trial.distance < depth.high + margin) return std::nullopt;
    c.through = depth.deepest;
    c.expect = trial.distance < depth.low ? 1 : 0;
  } else {
    c.through = Pt{(box.min.x + box.max.x) / 2 + 3 * c.size, (box.min.y + box.max.y) / 2 + c.size};
    c.expect = 1;
  }
  AddCorners(c);
  AddPointsOnPieces(c);
  return c;
}

// The whole turn of a closed chain, its pieces shorter than `skip` left
// out: a simple closed curve turns once round.
Real TurningOf(const Chain& chain, Real skip) {
  Chain kept;
  for (const Seg& s : chain) {
    if (s.Chord() > skip) kept.push_back(s);
  }
  Real turning = 0;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    turning += kept[k].Turn() + bulged::TurnBetween(kept[k], kept[(k + 1) % kept.size()]);
  }
  return turning;
}

// How far a point of a copy may lie from the source under the gap
// setting: at the distance, but a mitred corner of straight sides reaches
// out to the distance over the cosine of half its turn, and a straight
// gap's chord comes in to the distance times that cosine.
bool WithinBand(const Case& c, OffsetGapType gap, const Pt& q, Real away) {
  const Real d = c.distance;
  const Real tol = c.tolerance;
  if (std::fabs(away - d) <= tol) return true;
  for (const Corner& corner : c.corners) {
    const Real half = std::cos(corner.turn / 2);
    const Real fromCorner = bulged::Gap(q, corner.at);
    if (gap == kGapExtend && corner.straight && away > d && fromCorner <= d / half + tol) return true;
    if (gap == kGapStraight && away < d && fromCorner <= d + tol && away >= d * half - tol) return true;
  }
  return false;
}

// Whether q lies inside the figure of a mitred corner by more than the
// tolerance. Extended copies of straight sides take in the whole figure,
// so what lies within it at the distance from the source (the copy of a
// nearby side, the round gap of a nearby corner of an arc) lies inside
// what the copies bound, not on them.
bool InsideAMitre(const Case& c, const Pt& q) {
  for (const Corner& corner : c.corners) {
    if (!corner.straight) continue;
    const std::array<Pt, 4>& m = corner.mitre;
    const Real turning = bulged::Cross(m[1] - m[0], m[3] - m[0]) > 0 ? 1 : -1;
    bool inside = true;
    for (std::size_t k = 0; k < m.size() && inside; ++k) {
      const Pt edge = m[(k + 1) % m.size()] - m[k];
      const Real length = bulged::Norm(edge);
      inside = length > 0 && turning * bulged::Cross(edge, q - m[k]) / length > c.tolerance;
    }
    if (inside) return true;
  }
  return false;
}

// Whether, with extended corners, every point known to lie at the
// distance lies inside a mitre: a sharp notch's mitre may reach past the
// whole inside, and then no copy is bounded by anything.
bool MitresTakeInEveryPoint(const Case& c, OffsetGapType gap) {
  if (gap != kGapExtend) return false;
  const auto inside = [&](const std::vector<Pt>& points) {
    return std::all_of(points.begin(), points.end(), [&](const Pt& q) { return InsideAMitre(c, q); });
  };
  if (!inside(c.onPieces)) return false;
  return std::all_of(c.corners.begin(), c.corners.end(),
                     [&](const Corner& corner) { return corner.straight || inside(corner.roundGap); });
}

// What one copy set breaks of the rules, each fault by its kind.
struct Faults {
  std::map<std::string, std::string> byKind;
  void Add(const std::string& kind, const std::string& detail) { byKind.emplace(kind, detail); }
};

std::string Number(Real v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}
std::string PointText(const Pt& p) { return "(" + Number(p.x) + ", " + Number(p.y) + ")"; }

// Whether copies came out where they must and none where they may not;
// every point sampled along them within the band the gap setting allows;
// each copy of a closed outline closed and turning once round, so that no
// loop is left, however small; and every point known to lie at the
// distance on a copy.
void Judge(const Case& c, OffsetGapType gap, const std::vector<Chain>& copies, Faults& faults) {
  if (copies.empty()) {
    if (c.expect == 1 && !MitresTakeInEveryPoint(c, gap)) faults.Add("no copy where points lie at the distance", "");
    return;
  }
  if (c.expect == 0) faults.Add("a copy where no inside point lies at the distance", "");
  const std::vector<Pt> samples = bulged::SamplesOf(copies, 6);
  for (const Pt& q : samples) {
    const Real away = bulged::DistanceTo(c.source, q);
    if (WithinBand(c, gap, q, away)) continue;
    faults.Add(away < c.distance ? "a copy nearer than the distance" : "a copy farther than the distance",
               "at " + PointText(q) + ", " + Number(away) + " from the source");
    break;
  }
  for (const Chain& copy : copies) {
    Real length = 0;
    for (const Seg& s : copy) length += s.Length();
    if (length <= c.tolerance) faults.Add("a copy of no length", Number(static_cast<double>(length)) + " long");
  }
  if (c.closed) {
    for (std::size_t k = 0; k < copies.size(); ++k) {
      const Chain& copy = copies[k];
      const bool closes = !copy.empty() && bulged::Gap(copy.back().b, copy.front().a) <= c.tolerance;
      const Real turning = TurningOf(copy, 1e-9L * c.size);
      if (closes && std::fabs(std::fabs(turning) - 2 * std::numbers::pi_v<Real>) <= 1e-6L) continue;
      faults.Add("a copy of a closed outline that is open or loops",
                 "copy " + std::to_string(k) + (closes ? "" : " open") + " turning " + Number(turning));
    }
  }
  const auto missed = [&](const std::vector<Pt>& points, const char* kind) {
    for (const Pt& q : points) {
      if (bulged::DistanceTo(copies, q) <= c.tolerance) continue;
      if (gap == kGapExtend && InsideAMitre(c, q)) continue;
      faults.Add(kind, "misses " + PointText(q) + " by " + Number(bulged::DistanceTo(copies, q)));
      return;
    }
  };
  missed(c.onPieces, "a copy that misses points at the distance");
  for (const Corner& corner : c.corners) {
    if (gap == kGapRound || (gap == kGapExtend && !corner.straight)) {
      missed(corner.roundGap, "a copy that misses points at the distance");
    }
  }
}

// The copies from one start and way, against those from the first: each
// point of either within the tolerance of the other.
void Compare(const Case& c, const std::vector<Chain>& copies, const std::vector<Chain>& first, Faults& faults) {
  if (copies.empty() != first.empty()) {
    faults.Add("copies that differ by start or direction", copies.empty() ? "none here" : "none from the first");
    return;
  }
  if (copies.empty()) return;
  const Real here = bulged::FarthestFrom(bulged::SamplesOf(copies, 6), first);
  const Real there = bulged::FarthestFrom(bulged::SamplesOf(first, 6), copies);
  if (std::max(here, there) <= c.tolerance) return;
  faults.Add("copies that differ by start or direction", "by " + Number(std::max(here, there)));
}

std::vector<Chain> CopiesOf(const std::vector<VertexXYB>& drawn, bool closed, const Pt& through, double distance,
                            OffsetGapType gap) {
  std::vector<Chain> chains;
  const FcPolyline source = PolylineOf(drawn, closed);
  const FcPoint2d point{static_cast<double>(through.x), static_cast<double>(through.y)};
  for (const OffsetCopy& copy : OffsetCopiesOf(source, point, distance, gap)) {
    chains.push_back(bulged::ChainOf(copy.vertices, copy.closed));
  }
  return chains;
}

struct Tally {
  int cases = 0;
  int failed = 0;
  std::map<std::string, int> byKind;
  std::map<std::string, std::pair<int, int>> byFamily;  // failed, tried
  std::set<std::string> shown;
};

// One case under one gap setting from every start and both ways; answers
// whether it held.
bool CheckCase(const Outline& o, const Case& c, OffsetGapType gap, Tally& tally) {
  const int starts = o.closed ? static_cast<int>(o.vertices.size()) : 1;
  std::map<std::string, std::string> shown;
  std::vector<Chain> first;
  for (const bool reversed : {false, true}) {
    for (int start = 0; start < starts; ++start) {
      const std::vector<VertexXYB> drawn = Drawn(o, start, reversed);
      const std::vector<Chain> copies = CopiesOf(drawn, o.closed, c.through, c.distance, gap);
      Faults faults;
      Judge(c, gap, copies, faults);
      if (!reversed && start == 0) {
        first = copies;
      } else {
        Compare(c, copies, first, faults);
      }
      for (const auto& [kind, detail] : faults.byKind) {
        const std::string drawing = "from vertex " + std::to_string(start) + (reversed ? ", reversed" : "");
        shown.emplace(kind, Pasted(drawn, o.closed, c.through, c.distance, gap) + " (" + drawing + ")" +
                                (detail.empty() ? "" : ": ") + detail);
      }
    }
  }
  ++tally.cases;
  ++tally.byFamily[c.family].second;
  if (shown.empty()) return true;
  ++tally.failed;
  ++tally.byFamily[c.family].first;
  for (const auto& [kind, text] : shown) {
    // One figure of each family shows each kind of fault, the count all.
    ++tally.byKind[kind];
    if (!tally.shown.insert(c.family + kind).second) continue;
    ADD_FAILURE() << c.family << ", " << c.sideName << ": " << kind << "\n  " << text;
  }
  return false;
}

// Each trial of the outline under each gap setting.
void CheckOutline(const Outline& o, Tally& tally) {
  for (const Trial& trial : o.trials) {
    const std::optional<Case> c = CaseOf(o, trial);
    if (!c) continue;
    for (const OffsetGapType gap : {kGapExtend, kGapRound, kGapStraight}) CheckCase(o, *c, gap, tally);
  }
}

void PrintTally(const Tally& tally, int outlines) {
  std::printf("%d of %d offsets of %d outlines failed\n", tally.failed, tally.cases, outlines);
  for (const auto& [kind, count] : tally.byKind) std::printf("  %s: %d\n", kind.c_str(), count);
  for (const auto& [family, count] : tally.byFamily) {
    std::printf("  %s: %d of %d failed\n", family.c_str(), count.first, count.second);
  }
}

}  // namespace offset_distance_property

// Figures of faults met by hand, each offset as it was then.
TEST(PolylineOffsetDistance, FiguresOfEveryKnownFaultLieAtTheDistance) {
  using namespace offset_distance_property;
  const double r = 0.5;
  const Outline figures[] = {
      {"thin rectangle, deeper than it is", {{0, 0, 0}, {1, 0, 0}, {1, 0.2, 0}, {0, 0.2, 0}}, true, {{true, 0.15}}},
      {"square, deeper than it is", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true, {{true, 6}}},
      {"circle of two arcs, deeper than it is", {{0, 0, 1}, {2 * r, 0, 1}}, true, {{true, 0.6}}},
      {"triangle, deeper than it is", {{0, 0, 0}, {12, 0, 0}, {6, 9, 0}}, true, {{true, 4}}},
      {"comb of two teeth",
       {{0, -5, 0}, {3, -5, 0}, {3, 10, 0}, {2, 10, 0}, {2, 0, 0}, {1, 0, 0}, {1, 10, 0}, {0, 10, 0}},
       true,
       {{false, 0.75}}},
      {"concave arc of radius below the distance",
       {{0.5330, 0.5773, 0}, {-0.0356, 0.3605, -0.3756}, {-0.5304, 0.1929, 0.7091}, {-0.0345, -0.4836, 0},
        {0.7109, -0.4807, 0}},
       true,
       {{false, 0.6227}}},
      {"circle 46,400 wide but for a gap, 4.4e7 out",
       {{44023200, 0.2289131, 202697}, {44023200, -0.2289131, 0}},
       true,
       {{false, 928}, {true, 928}}},
      {"slot of a cap a hair past half a circle",
       {{-0.5, -0.36, 0}, {0.5, -0.36, 0}, {0.5, 0.36, 1.0001}, {-0.5, 0.36, 0}},
       true,
       {{false, 0.1}}},
      {"two squares and a neck 1 wide",
       {{-12, -5, 0}, {-2, -5, 0}, {-2, -0.5, 0}, {2, -0.5, 0}, {2, -5, 0}, {12, -5, 0}, {12, 5, 0}, {2, 5, 0},
        {2, 0.5, 0}, {-2, 0.5, 0}, {-2, 5, 0}, {-12, 5, 0}},
       true,
       {{true, 0.75}}},
      {"squares of 4 and 3 and a neck",
       {{-5, -2, 0}, {-1, -2, 0}, {-1, -0.5, 0}, {1, -0.5, 0}, {1, -1.5, 0}, {4, -1.5, 0}, {4, 1.5, 0}, {1, 1.5, 0},
        {1, 0.5, 0}, {-1, 0.5, 0}, {-1, 2, 0}, {-5, 2, 0}},
       true,
       {{true, 0.6}}},
      {"open zigzag of arcs and sides",
       {{0.2466, 0.2465, 0}, {1.2463, 1.1584, -0.1621}, {2.4957, 2.8884, 0}, {3.8903, 1.6364, 0}, {4.3302, 1.9817, 0},
        {5.3489, 0.3757, 0.0333}, {6.6638, 3.1207, 0.0498}, {7.9261, 0.9899, 0}, {9.2144, 1.6472, 0}},
       false,
       {{true, 1.413}, {false, 0.5}}},
      {"open slot whose caps nearly touch the copy of its side",
       {{-47.28574461706129, -12.926498099401233, 0.99998035679707498}, {-47.28574461706129, -6.887624806746917, 0},
        {-60.457960719005875, -6.887624806746917, 0.99999796536535213}, {-60.457960719005875, -12.926498099401233, 0}},
       false,
       {{true, 0.33554393007589578}}},
      {"slot of caps a hair short of half a circle, a thousandth of its size out",
       {{0.55909458334647977, 0.62732738620463435, 0}, {0.71767380413263915, 0.62732738620463435, 0.99999397562414405},
        {0.71767380413263915, 0.67357935105296607, 0}, {0.55909458334647977, 0.67357935105296607, 0.99999897246907854}},
       true,
       {{false, 0.00084816018853059406}}},
      {"circle and a sharp notch whose mitre takes in the whole inside",
       {{-10.680523148090534, 16.584753454453896, 50.757015011923478}, {-10.619780892505824, 16.459801403300418, 0},
        {-11.301495804623306, 16.20564324595853, 0}},
       true,
       {{true, 1.0201154862416952}}},
      {"open star, a side onto an arc of 150 degrees turning back",
       {{11.71501325313287, -21.050631014535611, 0.060458413074329219}, {10.414925482124065, -19.288934534970529, 0},
        {8.4475391507910995, -20.69838936265559, -0.75942761842465067}, {15.440706447668699, -21.747193787867499, 0}},
       false,
       {{true, 0.4366104353303823}}},
      {"open star of an arc and two sides",
       {{-471.04518762966615, 2.4149467469307342, 0.41941718578595288}, {-470.59622417908571, 2.5068942748113545, 0},
        {-470.80309589575808, 2.4247183015594396, 0}},
       false,
       {{false, 0.59204037766711992}, {true, 0.0090968239407088827}}},
      {"open star, a long side onto an arc",
       {{99.902911198390953, -46.032995567019839, 0}, {76.473947052382968, -60.192402038740283, 0.35235584855326002},
        {104.96549607357404, -41.978374414219921, 0}},
       false,
       {{false, 0.01958765943298605}}},
      {"open zigzag, arcs of 243 and 150 degrees",
       {{-46.913305918485591, -0.25770353461555007, 0}, {-46.851621942235894, -0.25250536313863303, 1.7790644153560047},
        {-46.789881539749381, -0.19558796138155343, -0.76340742018245844},
        {-46.706451820484645, -0.35957094671164258, 0}},
       false,
       {{true, 0.00064404948178609219}}},
      {"slot turned and placed 9e4 out, a cap a hair past half a circle",
       {{82151.115517239465, 41182.934275625244, 0.99999658534301439}, {82150.727944023252, 41182.637343992028, 0},
        {82151.493466603191, 41181.638137389542, 1.0001299979957317}, {82151.881039819404, 41181.935069022758, 0}},
       true,
       {{false, 0.076232657194230058}}},
      {"slot 1.5e-3 wide, one cap a hair past half a circle, copied by 1.2e-4",
       {{1.6691430676807437, -2.5764588619390754, 0}, {1.6706544561560994, -2.5765391739013799, 0},
        {1.6706692650472847, -2.5762604858102423, 0}, {1.669157876571929, -2.5761801738479377, 1.0000011755358873}},
       true,
       {{false, 0.00012425033964230884}}},
      {"open zigzag, two arcs joined nearly smoothly",
       {{10.030549034597845, -33.065288684195757, 0.21264249032977889},
        {15.275967220270825, -35.760850833944197, -0.069578006822523533},
        {21.548257875334031, -30.708018989064442, 0.089162006833677782}, {23.673582694412517, -26.512629593372743, 0},
        {27.886396178750701, -35.210110155856164, 0}, {33.896147185482477, -37.272715786581998, 0.10400271583872228},
        {40.272532409204544, -33.500570756832332, -0.37968480728800919}, {42.37941381127559, -33.466500894937091, 0},
        {48.206429650415281, -27.704750184715973, 0}},
       false,
       {{true, 0.13787647484509907}}},
      {"open slot 1.5e-5 wide, its side's copy crossing its cap's twice a hair apart",
       {{0.29173637774476202, -0.2054163063226685, 0.99999715033778624}, {0.29173753370921401, -0.20540893056551762, 0},
        {0.29172306406863113, -0.20540666281323061, 0}, {0.29172190810417914, -0.20541403857038149, 0}},
       false,
       {{true, 7.9873951694263656e-07}}},
      {"open comb placed 7e5 out, a gap's round crossing the thin tip of a band",
       {{-284279.06409571139, 667779.28431799414, 0}, {-284409.87752028531, 668127.02989833895, 0},
        {-284351.6016925344, 668148.95184653578, 0}, {-284220.78826796054, 667801.20626619086, 0},
        {-284128.62481055304, 667835.87591597356, 0}, {-284259.43823512696, 668183.62149631849, 0},
        {-284201.16240737605, 668205.54344451521, 0}, {-284070.34898280218, 667857.79786417028, 0},
        {-283978.18552539469, 667892.4675139531, 0}, {-284153.077424257, 668357.38833584555, 0},
        {-284997.43730745622, 668039.7606961655, 0}, {-284822.5454085939, 667574.83987427293, 0.28795057782274724},
        {-284730.38195118646, 667609.50952405564, 0}, {-284861.19537576038, 667957.25510440057, 0},
        {-284802.91954800946, 667979.17705259728, 0}, {-284672.10612343554, 667631.43147225247, 0},
        {-284579.9426660281, 667666.10112203518, 0}, {-284710.75609060202, 668013.84670237999, 0},
        {-284652.48026285111, 668035.76865057682, 0}, {-284521.66683827719, 667688.02307023189, 0.36760487892022897},
        {-284429.50338086975, 667722.6927200146, 0}, {-284560.31680544367, 668070.43830035953, 0},
        {-284502.04097769276, 668092.36024855624, 0}, {-284371.22755311884, 667744.61466821143, 0}},
       false,
       {{false, 48.102547286637801}}},
      {"circle 0.3 wide but for a gap of 1.8e-4, 1.3e5 out, its copy cut a hair from its ends",
       {{118892.77780152764, -62047.718103354797, -3504.2070417745722}, {118892.77794082114, -62047.717995581057, 0}},
       true,
       {{true, 0.033282735750586365}}},
      {"circle 1.3e-6 wide but for a gap of 6e-10, its copy meeting the gap's within the tolerance of touching",
       {{7.1666842283155279e-05, -3.1625357939809882e-05, 4391.0297234038717},
        {7.1666718354182848e-05, -3.1625946978146042e-05, 0}},
       true,
       {{true, 7.2851766625796327e-08}}},
      {"circle 0.17 wide but for a gap of 3.5e-6, its copy meeting the gap's nearer than the rounding tells",
       {{-8844.3616895742034, 3730.8473512760902, 95832.975028072513}, {-8844.3616866500324, 3730.8473531935615, 0}},
       true,
       {{true, 0.059609167527047334}}},
  };
  Tally tally;
  for (const Outline& o : figures) {
    const Chain chain = ChainOf(o.vertices, o.closed);
    ASSERT_TRUE(bulged::IsSimple(chain, o.closed, 1e-3L * bulged::BoxOf(chain).Size(), 3.0L)) << o.family;
    CheckOutline(o, tally);
  }
  PrintTally(tally, static_cast<int>(std::size(figures)));
  EXPECT_EQ(tally.failed, 0);
}

TEST(PolylineOffsetDistance, EveryCopyLiesAtTheDistanceFromEveryStartWayAndGapSetting) {
  using namespace offset_distance_property;
  Tally tally;
  int outlines = 0;
  for (const unsigned seed : PropertySeeds({20261218u, 111u})) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    offset_outlines::OutlineMaker maker(seed);
    for (int k = 0; k < 20; ++k) {
      Outline o;
      Chain chain;
      do {
        o = maker.Placed(maker.Any());
        chain = ChainOf(o.vertices, o.closed);
      } while (!bulged::IsSimple(chain, o.closed, 1e-3L * bulged::BoxOf(chain).Size(), 3.0L));
      ++outlines;
      CheckOutline(o, tally);
    }
  }
  PrintTally(tally, outlines);
  EXPECT_EQ(tally.failed, 0);
}
