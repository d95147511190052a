/*
 * Builds one random drawing per seed in memory and checks what the reader and writer make of it.
 * RandomPlane picks a plane, and the AddPlane functions append DXF text to a PlaneDrawing while
 * queuing a closure for each entity the drawing should keep. PlaneDrawingHolds opens the text,
 * runs the closures against the entities by position, runs the separate DWG record checks, then
 * saves as DWG, reopens and runs the same closures again. Text and closures must therefore be
 * added in the same order. A single PlaneRandom feeds everything, so an added or moved draw
 * changes what the later draws of that seed produce.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/block_markers.h"
#include "database/graph.h"
#include "entities/blocks/insert.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_loops.h"
#include "entities/polylines/polyline.h"
#include "entities/text/attribute.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/entity_record_support.h"
#include "tests/support/hatch_in_plane_dwg.h"
#include "tests/support/open_text.h"
#include "tests/support/plane_seen_from_above.h"
#include "tests/support/second_save.h"
#include "tests/support/temp_dir.h"

// Every kind a file may give in a plane of its own, in random planes: the
// test writes the file, opens it, and holds what the drawing made of it to
// where the plane puts each point seen from above, worked out here by the
// arbitrary-axis rule; then it does the same with the DWG records of the
// polylines and hatches in the plane, and with the drawing saved as DWG
// and opened again, and saves the drawing twice.
//
// The planes: any normal whose z is at least 0.1 either way (a steeper
// plane shortens a direction to less than a tenth, which no drawing seen
// from above shows), normals within 1/64 of the z axis (whose axes follow
// the other branch of the rule), given at any length, and (0, 0, -1); at
// elevations within 30 of the origin. Points lie within 20 of the plane's
// origin; bulges within 1.5 either way, or none; arcs and elliptic arcs
// turn up to 4.5 radians either way; ratios lie between 0.2 and 1.
//
// The seeds below run every time; KOVRA_PLANE_SEEDS=n runs n more and
// reports how many ran clean.

namespace {

using Vector = PlaneSeenFromAbove::Vector;

// Absolute tolerance for coordinates. Between unit vectors it bounds the sine of the angle, and
// where a product or a radius can be large the caller scales it up.
constexpr double kSeenNear = 1e-9;

// Source of the random values, wholly determined by its seed. The standard fixes the engine's
// sequence but not how the distributions map it, so a seed stands for the same drawing only under
// the same standard library.
class PlaneRandom {
 public:
  explicit PlaneRandom(std::uint64_t seed) : engine_(seed) {}
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }
  // Both ends are included, so Int(0, 9) has ten outcomes, whereas Uniform leaves out its upper
  // end.
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
  double Sign() { return Chance(0.5) ? 1.0 : -1.0; }
  FcPoint2d Point(double reach) { return {Uniform(-reach, reach), Uniform(-reach, reach)}; }

 private:
  std::mt19937_64 engine_;
};

// Draws the kind of plane from ten equal chances: one gives (0, 0, -1), two give a normal close to
// the z axis, and seven give a tilted one.
PlaneSeenFromAbove RandomPlane(PlaneRandom& random) {
  const double elevation = random.Uniform(-30, 30);
  const int kind = random.Int(0, 9);
  if (kind == 0) return {{0, 0, -1}, elevation};
  if (kind <= 2) {
    const double length = random.Uniform(0.5, 4);
    // The factor 0.9 keeps x and y, once divided by the length, below 1/64 with room to spare:
    // 0.9/64 is about 0.0141 against 0.0156. Rounding then cannot push the normal over to the
    // other branch of the axis rule.
    const double near = 0.9 / 64;
    return {{length * random.Uniform(-near, near), length * random.Uniform(-near, near), length * random.Sign()},
            elevation};
  }
  // With z at most 0.999 the horizontal part is at least about 0.0447, and the larger of x and y
  // at least 0.0316. That is above 1/64, so these normals take the ordinary branch. For z = 0.6
  // the horizontal part is 0.8, which makes the normal a unit vector.
  const double z = random.Sign() * random.Uniform(0.1, 0.999);
  const double turn = random.Uniform(0, kTwoPi);
  const double across = std::sqrt(1 - z * z);
  return {{across * std::cos(turn), across * std::sin(turn), z}, elevation};
}

// The vector must not be zero. A zero vector gives NaN components, and EXPECT_NEAR fails on those.
FcPoint2d UnitOf(const FcPoint2d& v) {
  const double length = std::hypot(v.x, v.y);
  return {v.x / length, v.y / length};
}

// Positive when v lies counter-clockwise from u; for unit vectors it is the sine of the angle
// between them, as Dot2d is the cosine.
double Cross2d(const FcPoint2d& u, const FcPoint2d& v) { return u.x * v.y - u.y * v.x; }
double Dot2d(const FcPoint2d& u, const FcPoint2d& v) { return u.x * v.x + u.y * v.y; }
FcPoint2d UnitAt(double angle) { return {std::cos(angle), std::sin(angle)}; }

void ExpectSeenAt(const FcPoint2d& actual, const FcPoint2d& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kSeenNear) << what;
  EXPECT_NEAR(actual.y, expected.y, kSeenNear) << what;
}

// The direction runs along the expected one.
void ExpectAlong(const FcPoint2d& actual, const FcPoint2d& expected, const char* what) {
  // Both vectors are brought to unit length first, so the check ignores how much the plane
  // shortens the direction. A zero cross product alone would also accept the opposite direction,
  // which the dot product rules out.
  const FcPoint2d a = UnitOf(actual);
  const FcPoint2d e = UnitOf(expected);
  EXPECT_NEAR(Cross2d(a, e), 0.0, kSeenNear) << what;
  EXPECT_GT(Dot2d(a, e), 0.0) << what;
}

// Writes the normal at the length it was given, not normalised, so the reader has to cope with
// normals of other lengths.
std::string PlaneGroups(const PlaneSeenFromAbove& plane) {
  const Vector& n = plane.Given();
  return LfGroup(210, n[0]) + LfGroup(220, n[1]) + LfGroup(230, n[2]);
}

std::string RecordHead(const char* kind, const char* subclass) {
  return LfGroup(0, kind) + LfGroup(100, "AcDbEntity") + LfGroup(8, "0") + LfGroup(100, subclass);
}

// A bulged segment seen from above: the circle of the segment read passes
// through where the plane puts the middle of the arc given, on the arc's
// side of the chord.
void ExpectArcThroughMiddle(const FcPoint2d& from, const FcPoint2d& to, double bulge, const FcPoint2d& readFrom,
                            const FcPoint2d& readTo, double readBulge, const PlaneSeenFromAbove& plane) {
  // A straight segment must stay exactly straight and a bulged one bulged. This also keeps a zero
  // bulge out of the divisions below.
  ASSERT_EQ(readBulge == 0.0, bulge == 0.0);
  if (bulge == 0.0) return;
  const FcPoint2d chord = to - from;
  // A positive bulge turns counter-clockwise, so its arc lies to the right of the chord, at a
  // height of bulge times half the chord. From (0, 0) to (2, 0) with bulge 1 the middle is (1,
  // -1). It is worked out in the plane, where the arc is still circular, and only then seen from
  // above.
  const FcPoint2d middle =
      plane.Seen({(from.x + to.x) / 2 + bulge / 2 * chord.y, (from.y + to.y) / 2 - bulge / 2 * chord.x});
  const FcPoint2d readChord = readTo - readFrom;
  const FcPoint2d readMiddle{(readFrom.x + readTo.x) / 2, (readFrom.y + readTo.y) / 2};
  // Distance from the chord's middle to the centre, in chord lengths and to the left. For a chord
  // of 2 and bulge 0.5 it is 0.375, so the centre lies 0.75 to the left. The radius is 1.25, which
  // matches 0.75 plus the arc's height of 0.5.
  const double toCentre = (1 - readBulge * readBulge) / (4 * readBulge);
  const FcPoint2d centre{readMiddle.x - toCentre * readChord.y, readMiddle.y + toCentre * readChord.x};
  const double radius =
      std::hypot(readChord.x, readChord.y) / 2 * (1 + readBulge * readBulge) / (2 * std::fabs(readBulge));
  // A flat arc has a large radius, and the rounding error in its centre grows with it, so the
  // tolerance grows too.
  EXPECT_NEAR(std::hypot(middle.x - centre.x, middle.y - centre.y), radius, kSeenNear * std::max(1.0, radius));
  // Positive when the middle lies to the right of the chord read, where a positive bulge puts its
  // arc. In a mirrored plane both this and the bulge read change sign, so their product stays
  // positive.
  const double side = (middle.x - readMiddle.x) * readChord.y - (middle.y - readMiddle.y) * readChord.x;
  EXPECT_GT(side * readBulge, 0.0) << "the arc bulges to the other side";
}

// A vertex in the plane's own coordinates. Its bulge belongs to the segment that leaves it: 0 is a
// straight line, 1 a half circle, and the sign gives the turn.
struct GivenVertex {
  FcPoint2d at;
  double bulge = 0;
};

std::vector<GivenVertex> RandomVertices(PlaneRandom& random, int count, bool aroundACircle) {
  std::vector<GivenVertex> vertices;
  const FcPoint2d centre = random.Point(10);
  for (int i = 0; i < count; ++i) {
    GivenVertex v;
    // Around a circle the angles keep the order of the vertices, as each strays by at most 0.6 of
    // a step. With four vertices, vertex 1 falls between 90 and 144 degrees. The centre is within
    // 10 and the radius at most 8, so coordinates stay within 20.
    v.at = aroundACircle ? centre + random.Uniform(4, 8) * UnitAt(kTwoPi * (i + random.Uniform(0, 0.6)) / count)
                         : random.Point(20);
    // The remaining three in ten keep a bulge of exactly 0, which ExpectArcThroughMiddle tells
    // apart by an exact comparison.
    if (random.Chance(0.7)) v.bulge = random.Uniform(-1.5, 1.5);
    vertices.push_back(v);
  }
  return vertices;
}

// Used for polylines and for the polyline loops of hatches. The counts are asserted first because
// both lists are then read by the same index.
void ExpectVerticesSeen(const std::vector<GivenVertex>& given, bool closed, const std::vector<PolylineVertex>& read,
                        const PlaneSeenFromAbove& plane) {
  ASSERT_EQ(read.size(), given.size());
  const std::size_t count = given.size();
  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE("vertex " + std::to_string(i));
    ExpectSeenAt(VertexPoint(read[i]), plane.Seen(given[i].at), "vertex");
    // The last vertex of an open polyline may carry a bulge, but no segment leaves it, so only its
    // position is checked. When closed, its segment runs back to vertex 0.
    if (i + 1 == count && !closed) continue;
    const std::size_t next = (i + 1) % count;
    ExpectArcThroughMiddle(given[i].at, given[next].at, given[i].bulge, VertexPoint(read[i]), VertexPoint(read[next]),
                           read[i].bulge, plane);
  }
}

// A text's base line runs along its direction in the plane seen from
// above; where the plane is seen from below, the text shows upside down,
// which with the base line turned that way is the mirror.
void ExpectTextTurned(const FcText& text, double degrees, const PlaneSeenFromAbove& plane) {
  ExpectAlong(UnitAt(text.GetRotation()), plane.SeenDirection(UnitAt(degrees * kDegToRad)), "base line");
  EXPECT_EQ((text.GetGenerationFlags() & FcText::kUpsideDown) != 0, plane.Mirrors());
}

// One piece of a hatch boundary in its plane, for the distance of a
// point from it.
struct InPlanePiece {
  enum Kind { kLine, kCircle, kEllipse } kind = kLine;
  FcPoint2d a;
  FcPoint2d b;
  double radius = 0;
  double turn = 0;
  double major = 0;
  double minor = 0;

  // Measures to the whole circle or ellipse, not just to the arc that was given, while a line ends
  // at its two points. The ends of a line must differ, because its squared length is a divisor.
  double Distance(const FcPoint2d& p) const {
    if (kind == kCircle) return std::fabs(std::hypot(p.x - a.x, p.y - a.y) - radius);
    if (kind == kEllipse) {
      const FcPoint2d q = p - a;
      const double u = Dot2d(q, UnitAt(turn));
      const double v = Cross2d(UnitAt(turn), q);
      // Zero exactly on the ellipse and otherwise no more than the true distance. With half axes 4
      // and 2, a point 5 along the major axis gives (1.25 - 1) * 2 = 0.5 where the true distance
      // is 1; a point 3 along the minor axis gives 1, which is exact.
      return std::fabs(std::sqrt(u * u / (major * major) + v * v / (minor * minor)) - 1) * minor;
    }
    const FcPoint2d d = b - a;
    const double t = std::clamp(Dot2d(p - a, d) / Dot2d(d, d), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * d.x, p.y - a.y - t * d.y);
  }
};

// One set of parallel pattern lines in the plane's coordinates. A positive dash is drawn, a
// negative one is a gap and zero is a dot; no dashes at all means unbroken lines.
struct GivenFamily {
  double degrees;
  FcPoint2d base;
  FcPoint2d offset;
  std::vector<double> dashes;
};

std::string PatternGroups(const std::vector<GivenFamily>& families, bool user) {
  // The pattern's own angle is 0 and its scale 1, so the numbers given for each family stand as
  // they are. The counts in groups 78 and 79 must match the families and dashes that follow them.
  std::string text = LfGroup(75, "0") + LfGroup(76, user ? "0" : "2") + LfGroup(52, 0.0) + LfGroup(41, 1.0) +
                     LfGroup(77, "0") + LfGroup(78, std::to_string(families.size()));
  for (const GivenFamily& f : families) {
    text += LfGroup(53, f.degrees) + LfGroup(43, f.base.x) + LfGroup(44, f.base.y) + LfGroup(45, f.offset.x) +
            LfGroup(46, f.offset.y) + LfGroup(79, std::to_string(f.dashes.size()));
    for (double dash : f.dashes) text += LfGroup(49, dash);
  }
  return text + LfGroup(98, "0");
}

std::vector<GivenFamily> RandomFamilies(PlaneRandom& random, int count, bool dashed) {
  std::vector<GivenFamily> families;
  for (int i = 0; i < count; ++i) {
    GivenFamily f;
    f.degrees = random.Uniform(0, 360);
    f.base = random.Point(5);
    const double angle = f.degrees * kDegToRad;
    const double along = random.Uniform(-1, 1);
    const double across = random.Uniform(0.8, 2);
    // The offset is split into a shift along the lines and a step across them. The step is at
    // least 0.8, so neighbouring lines stay apart. At 0 degrees, a shift of 0.5 and a step of 1
    // give the offset (0.5, 1).
    f.offset = along * UnitAt(angle) + across * UnitAt(angle + kHalfPi);
    if (dashed) {
      const int dashes = random.Int(2, 4);
      for (int k = 0; k < dashes; ++k) {
        const int what = random.Int(0, 2);
        f.dashes.push_back(what == 0 ? random.Uniform(0.3, 2) : what == 1 ? -random.Uniform(0.2, 1) : 0.0);
      }
      // The first entry is always made a real dash, so the longest dash is above zero and no
      // family consists only of gaps and dots.
      f.dashes[0] = random.Uniform(0.3, 2);
    }
    families.push_back(f);
  }
  return families;
}

// Each family where the plane puts it: its base point, its direction, its
// offset, and its dashes as long as the plane makes them along it; and
// every pattern line cut, taken back into the plane, runs along a family
// and is no longer than its longest dash.
void ExpectPatternSeen(FcHatch& hatch, const std::vector<GivenFamily>& families, const PlaneSeenFromAbove& plane) {
  const std::vector<FcHPLine>& lines = hatch.GetPattern().GetLines();
  ASSERT_EQ(lines.size(), families.size());
  double longest = 0;
  bool continuous = false;
  for (std::size_t i = 0; i < families.size(); ++i) {
    SCOPED_TRACE("family " + std::to_string(i));
    const GivenFamily& f = families[i];
    const FcHPLine& line = lines[i];
    // The seen direction is not a unit vector: its length, used below as the shortening along this
    // family, is 1 for lines that run level and less for lines that run down the slope.
    const FcPoint2d direction = plane.SeenDirection(UnitAt(f.degrees * kDegToRad));
    ExpectSeenAt(line.base, plane.Seen(f.base), "base");
    ExpectAlong(UnitAt(line.angle), direction, "direction");
    ExpectSeenAt(line.offset, plane.SeenDirection(f.offset), "offset");
    ASSERT_EQ(static_cast<std::size_t>(line.dashCount), f.dashes.size());
    const double along = std::hypot(direction.x, direction.y);
    // Where the seen direction has length 0.5, a dash of 2 in the plane must be read as 1. Gaps
    // shrink alike and keep their sign.
    for (std::size_t k = 0; k < f.dashes.size(); ++k) EXPECT_NEAR(line.dashes[k], f.dashes[k] * along, kSeenNear) << k;
    // Kept at its length in the plane, because the segments below are taken back into the plane
    // before they are measured.
    for (double dash : f.dashes) longest = std::max(longest, dash);
    continuous = continuous || f.dashes.empty();
  }
  std::vector<HatchSegment> segments;
  if (!hatch.GetPattern().GenerateSegments(hatch.GetLoops(), segments)) return;
  for (const HatchSegment& segment : segments) {
    const FcPoint2d start = plane.InPlane(segment.start);
    const FcPoint2d end = plane.InPlane(segment.end);
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    // A single family without dashes lifts the limit for the whole hatch, since a segment does not
    // say which family it came from. The tolerance is wider than kSeenNear because going back into
    // a plane whose normal has z = 0.1 can magnify an error tenfold.
    EXPECT_TRUE(continuous || length <= longest + 1e-7) << length;
    // The direction of so short a segment would be mostly rounding error, and UnitOf cannot take a
    // zero length.
    if (length < 1e-7) continue;
    const bool alongAFamily = std::any_of(families.begin(), families.end(), [&](const GivenFamily& f) {
      // The absolute value accepts a segment that runs either way along its family.
      return std::fabs(Cross2d(UnitOf(end - start), UnitAt(f.degrees * kDegToRad))) < 1e-7;
    });
    EXPECT_TRUE(alongAFamily);
  }
}

// What the test wrote, and what it expects of each entity the drawing
// makes of it, in the drawing's order.
struct PlaneDrawing {
  std::string blocks;
  std::string entities;
  // checks and names run in parallel: entry i of both belongs to the i-th entity read that is not
  // a closing marker. The checks are run once on the DXF and once more on the reopened DWG, so
  // they must not use anything up.
  std::vector<std::function<void(FcEntity&)>> checks;
  std::vector<std::string> names;

  // The same records read from DWG as a file gives them in the plane, each
  // held to what the file gave as the entity read from DXF is.
  std::vector<std::pair<std::string, std::function<void()>>> dwgRecords;

  // Call it once for each entity written that the drawing keeps, in the order of writing. Sequence
  // ends, the vertices of a heavy polyline and the hatch that is passed over get no call.
  void Expect(const std::string& name, std::function<void(FcEntity&)> check) {
    names.push_back(name);
    checks.push_back(std::move(check));
  }
  std::string File() const {
    return LfSection("HEADER", LfGroup(9, "$ACADVER") + LfGroup(1, "AC1015")) + LfSection("BLOCKS", blocks) +
           LfSection("ENTITIES", entities) + kLfEof;
  }
};

template <typename Kind>
Kind& EntityAs(FcEntity& entity) {
  auto* kind = dynamic_cast<Kind*>(&entity);
  if (kind == nullptr) throw std::runtime_error("an entity of another kind");
  return *kind;
}

// Writes the same sort of outline in both DXF forms. The heavy form gives its elevation as the z
// of the polyline's own point, the lightweight form in group 38.
void AddPlanePolylines(PlaneRandom& random, const PlaneSeenFromAbove& plane, PlaneDrawing& drawing) {
  for (const bool heavy : {false, true}) {
    const bool closed = random.Chance(0.5);
    const std::vector<GivenVertex> vertices = RandomVertices(random, random.Int(2, 6), false);
    if (heavy) {
      drawing.entities += RecordHead("POLYLINE", "AcDb2dPolyline") + LfGroup(66, "1") + LfGroup(10, 0.0) +
                          LfGroup(20, 0.0) + LfGroup(30, plane.Elevation()) + LfGroup(70, closed ? "1" : "0") +
                          PlaneGroups(plane);
      for (const GivenVertex& v : vertices) {
        drawing.entities += RecordHead("VERTEX", "AcDbVertex") + LfGroup(100, "AcDb2dVertex") + LfGroup(10, v.at.x) +
                            LfGroup(20, v.at.y) + LfGroup(42, v.bulge);
      }
      drawing.entities += LfGroup(0, "SEQEND") + LfGroup(100, "AcDbEntity") + LfGroup(8, "0");
    } else {
      drawing.entities += RecordHead("LWPOLYLINE", "AcDbPolyline") + LfGroup(90, std::to_string(vertices.size())) +
                          LfGroup(70, closed ? "1" : "0") + LfGroup(38, plane.Elevation());
      for (const GivenVertex& v : vertices)
        drawing.entities += LfGroup(10, v.at.x) + LfGroup(20, v.at.y) + LfGroup(42, v.bulge);
      drawing.entities += PlaneGroups(plane);
    }
    // Captures copies, the plane included, because the check runs long after this function has
    // returned and is also copied into the DWG check below.
    const auto check = [=](FcEntity& entity) {
      auto& polyline = EntityAs<FcPolyline>(entity);
      EXPECT_EQ(polyline.IsClosed(), closed);
      ExpectVerticesSeen(vertices, closed, polyline.GetVertices(), plane);
    };
    drawing.Expect(heavy ? "2D polyline" : "lightweight polyline", check);
    if (heavy) continue;
    drawing.dwgRecords.emplace_back("lightweight polyline", [=] {
      // Elevation, normal and bulges given, each point after the first by
      // its difference from the one before.
      const std::vector<char> bits = DwgBits([&](FcFilerDwg& writer) {
        // The flags announce which fields follow, so they must agree with what is written next: a
        // closed polyline gives 512 + 16 + 8 + 1 = 537 and an open one 25. The second count below
        // is that of the bulges.
        writer.WriteBitShort(static_cast<std::int16_t>((closed ? 512 : 0) | 16 | 8 | 1));
        writer.WriteBitDouble(plane.Elevation());
        for (const double component : plane.Given()) writer.WriteBitDouble(component);
        writer.WriteBitLong(static_cast<std::int32_t>(vertices.size()));
        writer.WriteBitLong(static_cast<std::int32_t>(vertices.size()));
        writer.WriteRawDouble(vertices[0].at.x);
        writer.WriteRawDouble(vertices[0].at.y);
        for (std::size_t i = 1; i < vertices.size(); ++i) {
          writer.WriteDefaultDouble(vertices[i - 1].at.x, vertices[i].at.x);
          writer.WriteDefaultDouble(vertices[i - 1].at.y, vertices[i].at.y);
        }
        for (const GivenVertex& v : vertices) writer.WriteBitDouble(v.bulge);
      });
      FcPolyline polyline;
      // The bits written above hold no type, so the polyline is told which kind it is before it
      // reads them.
      polyline.SetDwgType(FcPolyline::kDwgTypeLightweight);
      ASSERT_EQ(ReadDwgDataPrefix(polyline, bits, bits.size(), FcFilerDwg::kVersion2000), kFcStatusOk);
      check(polyline);
    });
  }
}

// The hatch record in the drawing's own plane, read from DXF, then its
// DWG record in the plane; held as the one read from DXF in the plane is.
void ExpectHatchDwgRecord(const std::string& record, const PlaneSeenFromAbove& plane,
                          const std::function<void(FcEntity&)>& check) {
  FcGraph flat;
  ASSERT_EQ(OpenText(flat, LfSection("ENTITIES", record) + kLfEof), FcOpenResult::kDone);
  ASSERT_EQ(flat.GetCurrentEntitySet()->GetCount(), 1);
  auto* inPlane = dynamic_cast<FcHatch*>(flat.GetCurrentEntitySet()->GetAt(0));
  ASSERT_NE(inPlane, nullptr);
  FcHatch fromDwg;
  ASSERT_EQ(ReadHatchDwgInPlane(*inPlane, plane, fromDwg), kFcStatusOk);
  check(fromDwg);
}

// Writes a plain and a justified text. The justified one is placed by its alignment point, so that
// is the point checked; its insertion point is written too but not compared.
void AddPlaneTexts(PlaneRandom& random, const PlaneSeenFromAbove& plane, PlaneDrawing& drawing) {
  for (const bool justified : {false, true}) {
    const FcPoint2d insertion = random.Point(20);
    const FcPoint2d alignment = random.Point(20);
    const double degrees = random.Uniform(-360, 360);
    drawing.entities += RecordHead("TEXT", "AcDbText") + LfGroup(10, insertion.x) + LfGroup(20, insertion.y) +
                        LfGroup(30, plane.Elevation()) + LfGroup(40, 2.5) + LfGroup(1, "Plane") + LfGroup(50, degrees);
    if (justified) {
      drawing.entities +=
          LfGroup(72, "1") + LfGroup(11, alignment.x) + LfGroup(21, alignment.y) + LfGroup(31, plane.Elevation());
    }
    drawing.entities += PlaneGroups(plane) + LfGroup(100, "AcDbText");
    // The vertical justification belongs to the second AcDbText part of the record, so it has to
    // follow the second marker.
    if (justified) drawing.entities += LfGroup(73, "2");
    drawing.Expect(justified ? "justified text" : "text", [=](FcEntity& entity) {
      auto& text = EntityAs<FcText>(entity);
      ExpectSeenAt(justified ? text.GetAlignmentPoint() : text.GetInsertionPoint(),
                   plane.Seen(justified ? alignment : insertion), "text point");
      ExpectTextTurned(text, degrees, plane);
    });
  }
  // A multiline text gives its point in the world and its direction by an
  // angle in its plane.
  const FcPoint2d world = random.Point(20);
  const double degrees = random.Uniform(0, 360);
  // The height is random because it must make no difference: the point is already in the world, so
  // it is expected back with its x and y unchanged, however the plane is tilted.
  drawing.entities += RecordHead("MTEXT", "AcDbMText") + LfGroup(10, world.x) + LfGroup(20, world.y) +
                      LfGroup(30, random.Uniform(-5, 5)) + LfGroup(40, 2.5) + LfGroup(41, 20.0) + LfGroup(71, "1") +
                      LfGroup(1, "Plane") + LfGroup(50, degrees) + PlaneGroups(plane);
  drawing.Expect("multiline text", [=](FcEntity& entity) {
    auto& text = EntityAs<FcMText>(entity);
    ExpectSeenAt(text.GetInsertionPoint(), world, "insertion");
    ExpectAlong(text.GetXDirection(), plane.SeenDirection(UnitAt(degrees * kDegToRad)), "direction");
  });
}

// The block's x axis lands where the plane puts it, its y axis stays at
// right angles to it, and the block's area shrinks as the plane's does
// seen from above (mirrored where it is seen from below); an array's
// columns run along the x axis and its rows along the y axis.
void ExpectReferenceSeen(FcInsert& insert, const FcPoint2d& insertion, double xScale, double yScale, double degrees,
                         int columns, int rows, double columnSpacing, double rowSpacing,
                         const PlaneSeenFromAbove& plane) {
  ASSERT_EQ(insert.GetColumns(), columns);
  ASSERT_EQ(insert.GetRows(), rows);
  const double rotation = degrees * kDegToRad;
  // Takes its point by value and moves the copy. Subtracting the image of the origin below removes
  // the shift and leaves the block's axes alone.
  const auto placed = [&insert](int row, int column, FcPoint2d p) {
    TransformPoint(insert.CellMatrix(row, column), p);
    return p;
  };
  const FcPoint2d origin = placed(0, 0, {0, 0});
  const FcPoint2d xAxis = placed(0, 0, {1, 0}) - origin;
  const FcPoint2d yAxis = placed(0, 0, {0, 1}) - origin;
  ExpectSeenAt(origin, plane.Seen(insertion), "insertion");
  ExpectSeenAt(xAxis, plane.SeenDirection(xScale * UnitAt(rotation)), "x axis");
  EXPECT_NEAR(Dot2d(xAxis, yAxis), 0.0, kSeenNear * xScale * yScale);
  // The cross product is the signed area of the block's unit square. With scales 2 and 3 and a
  // unit normal whose z is -0.5 it must be -3: half of 6, and mirrored. Together with the x axis
  // and the right angle this settles the y axis completely.
  EXPECT_NEAR(Cross2d(xAxis, yAxis), xScale * yScale * plane.Normal()[2], kSeenNear * xScale * yScale);
  for (int column = 1; column < columns; ++column) {
    // Spacings are lengths in the plane that the block's scale does not stretch, so a column is
    // found by moving the insertion point before it is seen from above.
    ExpectSeenAt(placed(0, column, {0, 0}), plane.Seen(insertion + column * columnSpacing * UnitAt(rotation)),
                 "column");
  }
  for (int row = 1; row < rows; ++row) {
    // yAxis already holds the block's y scale, so it is divided out to leave the spacing. In a
    // level plane with a scale of 2 and a spacing of 4, yAxis is 2 long and row 1 lies 4 away.
    ExpectSeenAt(placed(row, 0, {0, 0}), origin + (row * rowSpacing / yScale) * yAxis, "row");
  }
}

// Writes a reference with two attributes and then an array. Group 66 announces the attributes,
// which must come directly after the reference and end with SEQEND. The drawing lists them as
// entities of their own, so each has its own check.
void AddPlaneReferences(PlaneRandom& random, const PlaneSeenFromAbove& plane, PlaneDrawing& drawing) {
  const FcPoint2d insertion = random.Point(20);
  const double xScale = random.Uniform(0.5, 3);
  const double yScale = random.Uniform(0.5, 3);
  const double degrees = random.Uniform(-180, 360);
  drawing.entities += RecordHead("INSERT", "AcDbBlockReference") + LfGroup(66, "1") + LfGroup(2, "TAGGED") +
                      LfGroup(10, insertion.x) + LfGroup(20, insertion.y) + LfGroup(30, plane.Elevation()) +
                      LfGroup(41, xScale) + LfGroup(42, yScale) + LfGroup(50, degrees) + PlaneGroups(plane);
  drawing.Expect("reference", [=](FcEntity& entity) {
    ExpectReferenceSeen(EntityAs<FcInsert>(entity), insertion, xScale, yScale, degrees, 1, 1, 0, 0, plane);
  });
  for (int i = 0; i < 2; ++i) {
    const FcPoint2d at = random.Point(20);
    const double turn = random.Uniform(0, 360);
    drawing.entities += RecordHead("ATTRIB", "AcDbText") + LfGroup(10, at.x) + LfGroup(20, at.y) +
                        LfGroup(30, plane.Elevation()) + LfGroup(40, 1.0) + LfGroup(1, "value") + LfGroup(50, turn) +
                        PlaneGroups(plane) + LfGroup(100, "AcDbAttribute") + LfGroup(2, "TAG") + LfGroup(70, "0");
    // The attribute has a random place and turn of its own, unrelated to the reference, so it
    // cannot pass by simply following the block.
    drawing.Expect("attribute", [=](FcEntity& entity) {
      auto& attribute = EntityAs<FcAttribute>(entity);
      ExpectSeenAt(attribute.GetInsertionPoint(), plane.Seen(at), "attribute point");
      ExpectTextTurned(attribute, turn, plane);
    });
  }
  drawing.entities += LfGroup(0, "SEQEND") + LfGroup(100, "AcDbEntity") + LfGroup(8, "0");

  const FcPoint2d arrayAt = random.Point(20);
  // At least two of each, so the column and row loops in ExpectReferenceSeen have something to
  // check.
  const int columns = random.Int(2, 3);
  const int rows = random.Int(2, 3);
  const double columnSpacing = random.Uniform(3, 6);
  const double rowSpacing = random.Uniform(3, 6);
  const double arrayDegrees = random.Uniform(0, 360);
  drawing.entities += RecordHead("INSERT", "AcDbMInsertBlock") + LfGroup(2, "TAGGED") + LfGroup(10, arrayAt.x) +
                      LfGroup(20, arrayAt.y) + LfGroup(30, plane.Elevation()) + LfGroup(41, xScale) +
                      LfGroup(42, yScale) + LfGroup(50, arrayDegrees) + LfGroup(70, std::to_string(columns)) +
                      LfGroup(71, std::to_string(rows)) + LfGroup(44, columnSpacing) + LfGroup(45, rowSpacing) +
                      PlaneGroups(plane);
  drawing.Expect("array reference", [=](FcEntity& entity) {
    ExpectReferenceSeen(EntityAs<FcInsert>(entity), arrayAt, xScale, yScale, arrayDegrees, columns, rows, columnSpacing,
                        rowSpacing, plane);
  });
}

// A loop of lines, circular and elliptic arcs, each turning either way,
// that closes in its plane: the loop's groups and its pieces.
std::string RandomEdgeLoop(PlaneRandom& random, std::vector<InPlanePiece>& pieces) {
  const FcPoint2d first = random.Point(10);
  FcPoint2d at = first;
  const int count = random.Int(2, 5);
  std::string edges;
  for (int i = 0; i < count; ++i) {
    const int kind = random.Int(0, 2);
    const bool counterClockwise = random.Chance(0.5);
    // The sign of the span carries the direction of the arc. It is at most 4.5 radians, so an arc
    // never closes on itself.
    const double span = (counterClockwise ? 1 : -1) * random.Uniform(0.3, 4.5);
    // A clockwise arc's file angles are its true ones negated.
    const auto fileDegrees = [counterClockwise](double angle) {
      // Negating makes the file's angles rise from start to end in both directions: a clockwise
      // arc from 30 to -60 degrees is written as -30 to 60.
      return (counterClockwise ? angle : -angle) / kDegToRad;
    };
    InPlanePiece piece;
    FcPoint2d next;
    if (kind == 0) {
      next = random.Point(10);
      piece = {InPlanePiece::kLine, at, next};
      edges += LfGroup(72, "1") + LfGroup(10, at.x) + LfGroup(20, at.y) + LfGroup(11, next.x) + LfGroup(21, next.y);
    } else if (kind == 1) {
      // The centre is picked around the point reached so far, so the arc starts exactly there and
      // the loop stays joined; the radius then follows from the two points.
      const FcPoint2d centre = at + random.Uniform(1, 6) * UnitAt(random.Uniform(0, kTwoPi));
      const double radius = std::hypot(at.x - centre.x, at.y - centre.y);
      const double start = std::atan2(at.y - centre.y, at.x - centre.x);
      next = centre + radius * UnitAt(start + span);
      piece = {InPlanePiece::kCircle, centre, {}, radius};
      edges += LfGroup(72, "2") + LfGroup(10, centre.x) + LfGroup(20, centre.y) + LfGroup(40, radius) +
               LfGroup(50, fileDegrees(start)) + LfGroup(51, fileDegrees(start + span)) +
               LfGroup(73, counterClockwise ? "1" : "0");
    } else {
      const FcPoint2d centre = at + random.Uniform(1, 6) * UnitAt(random.Uniform(0, kTwoPi));
      const double turn = random.Uniform(0, kTwoPi);
      const double ratio = random.Uniform(0.2, 1);
      const FcPoint2d q = at - centre;
      const double u = Dot2d(q, UnitAt(turn));
      const double v = Cross2d(UnitAt(turn), q);
      // Solves for the size of ellipse that passes through the current point, given its centre,
      // turn and ratio; u and v are the point's coordinates along its axes. For u = 3, v = 2 and
      // ratio 0.5 the major half axis is sqrt(9 + 16) = 5 and the minor 2.5.
      const double major = std::sqrt(u * u + v * v / (ratio * ratio));
      const double minor = major * ratio;
      // The true angle from the major axis as seen from the centre, not the ellipse's parameter.
      // The file is given the same kind of angle.
      const double start = std::atan2(v, u);
      const double end = start + span;
      // Distance from the centre to the ellipse in the direction of the end angle. At angle 0 it
      // comes to the major half axis, at a right angle to the minor one.
      const double reach = major * minor / std::hypot(minor * std::cos(end), major * std::sin(end));
      next = centre + reach * UnitAt(turn + end);
      piece = {InPlanePiece::kEllipse, centre, {}, 0, turn, major, minor};
      const FcPoint2d axis = major * UnitAt(turn);
      edges += LfGroup(72, "3") + LfGroup(10, centre.x) + LfGroup(20, centre.y) + LfGroup(11, axis.x) +
               LfGroup(21, axis.y) + LfGroup(40, ratio) + LfGroup(50, fileDegrees(start)) +
               LfGroup(51, fileDegrees(end)) + LfGroup(73, counterClockwise ? "1" : "0");
    }
    pieces.push_back(piece);
    at = next;
  }
  // A last line back to the first point closes the loop whatever was drawn before, which is why
  // the edge count written below is count + 1.
  pieces.push_back({InPlanePiece::kLine, at, first});
  edges += LfGroup(72, "1") + LfGroup(10, at.x) + LfGroup(20, at.y) + LfGroup(11, first.x) + LfGroup(21, first.y);
  return LfGroup(92, "1") + LfGroup(93, std::to_string(count + 1)) + edges + LfGroup(97, "0");
}

// Announces a pattern fill and exactly one loop, so the caller must add one loop and then the
// pattern groups, in that order.
std::string PlaneHatchHead(const PlaneSeenFromAbove& plane, const char* name) {
  return RecordHead("HATCH", "AcDbHatch") + LfGroup(10, 0.0) + LfGroup(20, 0.0) + LfGroup(30, plane.Elevation()) +
         PlaneGroups(plane) + LfGroup(2, name) + LfGroup(70, "0") + LfGroup(71, "0") + LfGroup(91, "1");
}

void AddPlaneHatches(PlaneRandom& random, const PlaneSeenFromAbove& plane, PlaneDrawing& drawing) {
  std::vector<InPlanePiece> pieces;
  const std::string edgeLoop = RandomEdgeLoop(random, pieces);
  const std::vector<GivenFamily> dashed = RandomFamilies(random, 2, true);
  // In this level plane at elevation 0 the plane's coordinates are the drawing's own. The DWG
  // checks use it to read the same loop and pattern untilted before they are put into the random
  // plane.
  const PlaneSeenFromAbove flat({0, 0, 1}, 0);
  drawing.entities += PlaneHatchHead(plane, "DASHES") + edgeLoop + PatternGroups(dashed, false);
  const auto checkEdges = [=](FcEntity& entity) {
    auto& hatch = EntityAs<FcHatch>(entity);
    ASSERT_EQ(hatch.GetLoops().GetCount(), 1);
    std::vector<FcPoint2d> points;
    ASSERT_TRUE(hatch.GetLoops().GetAt(0).AppendPoints(1e-2, points)) << "the boundary does not close";
    for (const FcPoint2d& p : points) {
      // Points are taken back into the plane because the pieces are known exactly there; seen from
      // above, a circle would no longer be one. Each point only has to lie on the nearest piece.
      const FcPoint2d inPlane = plane.InPlane(p);
      double nearest = INFINITY;
      for (const InPlanePiece& piece : pieces) nearest = std::min(nearest, piece.Distance(inPlane));
      EXPECT_LT(nearest, kSeenNear) << "a boundary point off the boundary";
    }
    ExpectPatternSeen(hatch, dashed, plane);
  };
  drawing.Expect("hatch of edges", checkEdges);
  drawing.dwgRecords.emplace_back("hatch of edges", [=] {
    ExpectHatchDwgRecord(PlaneHatchHead(flat, "DASHES") + edgeLoop + PatternGroups(dashed, false), plane, checkEdges);
  });

  const std::vector<GivenVertex> vertices = RandomVertices(random, random.Int(3, 6), true);
  std::string polylineLoop =
      LfGroup(92, "3") + LfGroup(72, "1") + LfGroup(73, "1") + LfGroup(93, std::to_string(vertices.size()));
  for (const GivenVertex& v : vertices)
    polylineLoop += LfGroup(10, v.at.x) + LfGroup(20, v.at.y) + LfGroup(42, v.bulge);
  polylineLoop += LfGroup(97, "0");
  const std::vector<GivenFamily> continuous = RandomFamilies(random, 1, false);
  drawing.entities += PlaneHatchHead(plane, "_USER") + polylineLoop + PatternGroups(continuous, true);
  const auto checkPolyline = [=](FcEntity& entity) {
    auto& hatch = EntityAs<FcHatch>(entity);
    ASSERT_EQ(hatch.GetLoops().GetCount(), 1);
    // A loop given as a polyline must be kept as one, so that its vertices and bulges can be
    // compared one by one.
    const auto* loop = dynamic_cast<const FcPLineEdge*>(&hatch.GetLoops().GetAt(0));
    ASSERT_NE(loop, nullptr);
    std::vector<FcPoint2d> points;
    EXPECT_TRUE(loop->AppendPoints(1e-2, points));
    ExpectVerticesSeen(vertices, true, loop->GetVertices(), plane);
    ExpectPatternSeen(hatch, continuous, plane);
  };
  drawing.Expect("hatch of a polyline", checkPolyline);
  drawing.dwgRecords.emplace_back("hatch of a polyline", [=] {
    ExpectHatchDwgRecord(PlaneHatchHead(flat, "_USER") + polylineLoop + PatternGroups(continuous, true), plane,
                         checkPolyline);
  });

  // A spline edge cannot be kept, in any plane: its hatch is passed over
  // and counted.
  drawing.entities += PlaneHatchHead(plane, "SPLINE") + LfGroup(92, "1") + LfGroup(93, "2") + LfGroup(72, "1") +
                      LfGroup(10, 0.0) + LfGroup(20, 0.0) + LfGroup(11, 1.0) + LfGroup(21, 0.0) + LfGroup(72, "4") +
                      LfGroup(94, "3") + LfGroup(73, "0") + LfGroup(74, "0") + LfGroup(95, "2") + LfGroup(96, "1") +
                      LfGroup(40, 0.0) + LfGroup(40, 1.0) + LfGroup(10, 1.0) + LfGroup(20, 0.0) + LfGroup(97, "0") +
                      LfGroup(75, "0") + LfGroup(76, "1") + LfGroup(98, "0");
}

// The block that both references name. Its base point is the origin, so a reference must put the
// block's (0, 0) at its insertion point, as ExpectReferenceSeen assumes. Its attribute definition
// bears the same tag as the attributes written after the reference.
const std::string kTaggedBlock =
    LfGroup(0, "BLOCK") + LfGroup(100, "AcDbEntity") + LfGroup(8, "0") + LfGroup(100, "AcDbBlockBegin") +
    LfGroup(2, "TAGGED") + LfGroup(70, "2") + LfGroup(10, 0.0) + LfGroup(20, 0.0) + LfGroup(30, 0.0) +
    LfGroup(3, "TAGGED") + RecordHead("LINE", "AcDbLine") + LfGroup(10, 0.0) + LfGroup(20, 0.0) + LfGroup(11, 1.0) +
    LfGroup(21, 1.0) + RecordHead("ATTDEF", "AcDbText") + LfGroup(10, 0.0) + LfGroup(20, 0.0) + LfGroup(30, 0.0) +
    LfGroup(40, 1.0) + LfGroup(1, "value") + LfGroup(100, "AcDbAttributeDefinition") + LfGroup(3, "Tag?") +
    LfGroup(2, "TAG") + LfGroup(70, "0") + LfGroup(0, "ENDBLK") + LfGroup(100, "AcDbEntity") + LfGroup(8, "0") +
    LfGroup(100, "AcDbBlockEnd");

// The order of these calls sets the order of the entities and which random values each kind draws.
PlaneDrawing RandomPlaneDrawing(PlaneRandom& random, const PlaneSeenFromAbove& plane) {
  PlaneDrawing drawing;
  drawing.blocks = kTaggedBlock;
  AddPlanePolylines(random, plane, drawing);
  AddPlaneTexts(random, plane, drawing);
  AddPlaneReferences(random, plane, drawing);
  AddPlaneHatches(random, plane, drawing);
  return drawing;
}

// The drawing's entities, their closing markers left out, each held to
// what the file gave.
void ExpectEntitiesSeen(FcGraph& graph, const PlaneDrawing& drawing) {
  std::vector<FcEntity*> entities;
  const FcEntitySets& set = *graph.GetCurrentEntitySet();
  for (int i = 0; i < set.GetCount(); ++i) {
    if (set.GetAt(i)->GetKind() != kEntitySeqend) entities.push_back(set.GetAt(i));
  }
  // For one drawing this comes to eleven: two polylines, three texts, a reference with two
  // attributes, an array and two hatches. The counts must agree before entities and checks can be
  // paired by index.
  ASSERT_EQ(entities.size(), drawing.checks.size());
  for (std::size_t i = 0; i < entities.size(); ++i) {
    SCOPED_TRACE(drawing.names[i]);
    // An entity of the wrong kind is reported under its name, and the entities after it are still
    // checked.
    try {
      drawing.checks[i](*entities[i]);
    } catch (const std::runtime_error& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

// Whether the seed's drawing reads, saves and reads again as its plane
// puts it, and saves the same twice.
bool PlaneDrawingHolds(std::uint64_t seed) {
  const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
  // Passing expectations add nothing to the result, so any growth in this count is a failure from
  // this seed. Asking whether the test has failed would keep blaming later seeds for an earlier
  // one.
  const int failuresBefore = result.total_part_count();
  PlaneRandom random(seed);
  const PlaneSeenFromAbove plane = RandomPlane(random);
  const PlaneDrawing drawing = RandomPlaneDrawing(random, plane);
  const Vector& n = plane.Given();
  SCOPED_TRACE("seed " + std::to_string(seed) + ", normal " + ExactReal(n[0]) + "," + ExactReal(n[1]) + "," +
               ExactReal(n[2]) + ", elevation " + ExactReal(plane.Elevation()));
  FcGraph graph;
  // Expectations here are not fatal, since the function returns a value. If opening fails, the
  // later steps still run and add their own failures.
  EXPECT_EQ(OpenText(graph, drawing.File()), FcOpenResult::kDone);
  {
    SCOPED_TRACE("DXF");
    EXPECT_EQ(graph.GetSkippedRecords(), (FcSkippedRecords{{"HATCH", 1}}));
    ExpectEntitiesSeen(graph, drawing);
  }
  for (const auto& [name, expectRead] : drawing.dwgRecords) {
    SCOPED_TRACE(name + " from its DWG record");
    try {
      expectRead();
    } catch (const std::runtime_error& error) {
      ADD_FAILURE() << error.what();
    }
  }
  // Declared outside the block below because the two second-save comparisons use the same
  // directory.
  TempDir dir;
  {
    SCOPED_TRACE("saved as DWG and opened again");
    FcGraph again;
    EXPECT_EQ(SaveDrawing(graph, dir.path() + "saved.dwg", FcFileKind::kDwg, false, false), FcSaveResult::kDone);
    EXPECT_EQ(OpenDrawing(again, dir.path() + "saved.dwg", false, nullptr), FcOpenResult::kDone);
    // The same checks as for the DXF: saving and reopening must keep the entities' order and stay
    // within the same tolerances.
    ExpectEntitiesSeen(again, drawing);
  }
  EXPECT_EQ(SecondSaveDifference(graph, FcFileKind::kAsciiDxf, dir), "") << "DXF";
  EXPECT_EQ(SecondSaveDifference(graph, FcFileKind::kDwg, dir), "") << "DWG";
  return result.total_part_count() == failuresBefore;
}

TEST(PlanePropertyTest, EveryKindLiesWhereItsPlanePutsItSeenFromAbove) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) PlaneDrawingHolds(seed);
  const char* more = std::getenv("KOVRA_PLANE_SEEDS");
  if (more == nullptr) return;
  // Text that is not a number gives 0, and the loop then runs no seed.
  const int count = std::atoi(more);
  int clean = 0;
  for (int i = 0; i < count; ++i) {
    // Starting at 1000 keeps the further seeds apart from the fixed 1 to 8, and run i can be
    // repeated as seed 1000 + i.
    if (PlaneDrawingHolds(1000 + static_cast<std::uint64_t>(i))) ++clean;
  }
  std::cout << clean << " of " << count << " further seeds ran clean\n";
}

}  // namespace
