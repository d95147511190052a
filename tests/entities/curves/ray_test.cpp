/*
 * Exercises rays and xlines through their shared base class FcUnboundedLine, mostly with one table
 * of cases run over both. The common rule is that the direction has unit length however it arrives
 * (setter, transform, moved grip, DXF or DWG), and that a vector without length becomes (1, 0).
 * Lines come from MakeUnbounded, except in the record tests, whose fixture prepares one ray and
 * one xline with the same values in one graph. The remaining checks cover listing, segment
 * records, clones and refusal of short data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/matrix2d.h"
#include "entities/geom_segment_ops.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"
#include "tests/support/entity_record_support.h"

namespace {

// Goes through the setters, so the line holds the direction made unit length: (3, 4) is kept as
// (0.6, 0.8). Entity needs only a default constructor and the two setters, which lets one helper
// serve both classes.
template <typename Entity>
Entity MakeUnbounded(FcPoint2d base, FcPoint2d direction) {
  Entity entity;
  entity.SetBasePoint(base);
  entity.SetDirection(direction);
  return entity;
}

TEST(RayTest, ConstructionSetsTheClassConstants) {
  struct Case {
    // Creation goes through the factory function, which yields a bare FcObject pointer. The caller
    // owns the object, and the dynamic_cast below proves that it is an unbounded line.
    FcObject* (*create)();
    const char* name;
    EntityKind kind;
    DwgObjectType dwgType;
  };
  for (const Case& c : {Case{FcRay::Create, "RAY", kEntityRay, 40},
                        Case{FcXLine::Create, "XLINE", kEntityXLine, 41}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FcObject> created(c.create());
    const auto* entity = dynamic_cast<FcUnboundedLine*>(created.get());
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetRecordName(), c.name);
    EXPECT_EQ(entity->GetKind(), c.kind);
    EXPECT_EQ(entity->GetDwgType(), c.dwgType);
    ExpectPointNear(entity->GetDirection(), {1, 0}, 1e-12);
    // An endless line has no length or area to measure; both report -1, which no measured value
    // can be.
    EXPECT_EQ(entity->GetLength(), -1.0);
    EXPECT_EQ(entity->GetArea(), -1.0);
  }
}

TEST(RayTest, DirectionIsKeptUnitLength) {
  FcRay ray = MakeUnbounded<FcRay>({0, 0}, {3, 4});
  ExpectPointNear(ray.GetDirection(), {0.6, 0.8}, 1e-12);
  // A zero vector cannot be scaled to length 1. It replaces the old direction with (1, 0) rather
  // than leaving (0.6, 0.8) in place.
  ray.SetDirection({0, 0});
  ExpectPointNear(ray.GetDirection(), {1, 0}, 1e-12);

  struct Case {
    const char* name;
    FcMatrix2d matrix;
    FcPoint2d start;
    FcPoint2d base;
    FcPoint2d direction;
  };
  FcMatrix2d scale;
  ScaleMatrix(2, 3, scale);
  FcMatrix2d collapse;
  ScaleMatrix(1, 0, collapse);
  FcMatrix2d rotate;
  RotationMatrix(0, 0, kHalfPi, rotate);
  // Each xline starts at base (1, 1). Scaling by 2 and 3 turns direction (1, 1) into (2, 3), which
  // is divided by its length, the root of 13. Scaling y by 0 flattens direction (0, 1) to nothing,
  // so (1, 0) steps in while the base still moves to (1, 0). The quarter turn takes (1, 1) to (-1,
  // 1) for base and direction alike.
  const Case cases[] = {
      {"scaled", scale, {1, 1}, {2, 3}, {2 / std::sqrt(13.0), 3 / std::sqrt(13.0)}},
      {"direction collapsed", collapse, {0, 1}, {1, 0}, {1, 0}},
      {"rotated", rotate, {1, 1}, {-1, 1}, {-std::sqrt(0.5), std::sqrt(0.5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcXLine xline = MakeUnbounded<FcXLine>({1, 1}, c.start);
    xline.Transform(c.matrix);
    ExpectPointNear(xline.GetBasePoint(), c.base, 1e-12);
    ExpectPointNear(xline.GetDirection(), c.direction, 1e-12);
  }
}

using RayListTest = EntityListTest;

TEST_F(RayListTest, ListsDirectionInTheUcsWithoutAngleBase) {
  struct Case {
    const char* name;
    FcPoint2d direction;
    double angbase;
    bool rotatedUcs;
    std::vector<std::string> expected;
  };
  // The angle is measured from the x axis of the UCS, and angbase is not subtracted: with a base
  // of 90 degrees, direction (1, 0) still lists as 0. In the turned UCS, y runs along world -x, so
  // world (1, 0) becomes (0, -1) and lists as 270.
  const Case cases[] = {
      {"world", {0, 1}, 0.0, false,
       {"  Base point: X= 1.0000    Y= 2.0000", "  Unit direction: X= 0.0000    Y= 1.0000", "  Angle : 90.0000"}},
      {"angle base not applied", {1, 0}, kHalfPi, false,
       {"  Base point: X= 1.0000    Y= 2.0000", "  Unit direction: X= 1.0000    Y= 0.0000", "  Angle : 0.0000"}},
      // Origin (10, 0), x axis along world +y: world (1, 2) is (2, 9).
      {"rotated ucs", {1, 0}, 0.0, true,
       {"  Base point: X= 2.0000    Y= 9.0000", "  Unit direction: X= 0.0000    Y= -1.0000", "  Angle : 270.0000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This refers to the graph's own variables, which outlast a single case. Each pass therefore
    // sets both angbase and the UCS, or a case would inherit the previous one's.
    FcSystemVar& vars = graph.GetSysVars();
    vars.angbase = c.angbase;
    if (c.rotatedUcs) {
      ASSERT_TRUE(vars.SetUcs({10, 0}, {10, 1}, {9, 0}));
    } else {
      ASSERT_TRUE(vars.SetUcs({0, 0}, {1, 0}, {0, 1}));
    }
    FcXLine xline = MakeUnbounded<FcXLine>({1, 2}, c.direction);
    EXPECT_EQ(OwnLines(xline, 3), c.expected);
    FcRay ray = MakeUnbounded<FcRay>({1, 2}, c.direction);
    EXPECT_EQ(OwnLines(ray, 3), c.expected);
  }
}

TEST(RayTest, GripsSitAGripLengthAlongTheLine) {
  FcRay ray = MakeUnbounded<FcRay>({1, 1}, {0, 1});
  // Measured on the ray but used for the xline as well, so the test also holds both classes to the
  // same grip length. The xline has a third grip because it runs both ways from its base.
  const double length = ray.GripLength();
  const std::vector<FcPoint2d> rayGrips = GripsOf(ray);
  ASSERT_EQ(rayGrips.size(), 2u);
  ExpectPointNear(rayGrips[0], {1, 1}, 1e-12);
  ExpectPointNear(rayGrips[1], {1, 1 + length}, 1e-12);
  FcXLine xline = MakeUnbounded<FcXLine>({1, 1}, {0, 1});
  const std::vector<FcPoint2d> xlineGrips = GripsOf(xline);
  ASSERT_EQ(xlineGrips.size(), 3u);
  ExpectPointNear(xlineGrips[1], {1, 1 + length}, 1e-12);
  ExpectPointNear(xlineGrips[2], {1, 1 - length}, 1e-12);
}

TEST(RayTest, MovedGrips) {
  // Offsets are built from the grip length, since the direction grip starts at (1, 1 + length).
  // Moved by (length + 1, 1), it lies length + 1 from the base along both x and y, hence the
  // diagonal. The xline's grip 2 starts at (1, 1 - length); moved by (-3, length) it reaches (-2,
  // 1), straight left of the base, hence (-1, 0).
  const double length = FcRay().GripLength();
  const double diagonal = std::sqrt(0.5);
  struct Case {
    const char* name;
    bool ray;
    // An initializer_list does not own its numbers. They live as long as the cases array below, so
    // a Case must not be kept beyond it.
    std::initializer_list<int> indices;
    FcPoint2d offset;
    FcPoint2d base;
    FcPoint2d direction;
  };
  // Each starts at base (1, 1) with direction (0, 1).
  const Case cases[] = {
      {"ray base grip", true, {0}, {2, 0}, {3, 1}, {0, 1}},
      {"ray base with direction grip", true, {1, 0}, {2, 0}, {3, 1}, {0, 1}},
      {"ray direction grip turns it", true, {1}, {length + 1, 1}, {1, 1}, {diagonal, diagonal}},
      {"ray direction grip onto the base", true, {1}, {0, -length}, {1, 1}, {1, 0}},
      {"ray several grips move it", true, {1, 1}, {2, 0}, {3, 1}, {0, 1}},
      {"ray nothing selected", true, {}, {2, 0}, {1, 1}, {0, 1}},
      {"xline grips 1 and 2 move it", false, {1, 2}, {2, 0}, {3, 1}, {0, 1}},
      {"xline base grip", false, {0}, {2, 0}, {3, 1}, {0, 1}},
      {"xline grip 1 turns it", false, {1}, {length + 1, 1}, {1, 1}, {diagonal, diagonal}},
      {"xline grip 2 points the direction to it", false, {2}, {-3, length}, {1, 1}, {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcRay ray = MakeUnbounded<FcRay>({1, 1}, {0, 1});
    FcXLine xline = MakeUnbounded<FcXLine>({1, 1}, {0, 1});
    // The cast gives both branches a common type; FcRay and FcXLine do not convert to each other.
    // The result is a reference, so the moves act on the real object and not on a sliced copy.
    FcUnboundedLine& line = c.ray ? static_cast<FcUnboundedLine&>(ray) : xline;
    const CIntArray indices = Indices(c.indices);
    // The return value counts the indices passed in, even when several of them together make one
    // move.
    EXPECT_EQ(line.MoveGripPoints(indices, c.offset), indices.count);
    ExpectPointNear(line.GetBasePoint(), c.base, 1e-12);
    ExpectPointNear(line.GetDirection(), c.direction, 1e-12);
  }
}

TEST(RayTest, SegmentRecords) {
  FcMatrix2d shift;
  TranslationMatrix(10, 0, shift);
  FcRay ray = MakeUnbounded<FcRay>({1, 1}, {0, 1});
  FcXLine xline = MakeUnbounded<FcXLine>({1, 1}, {0, 1});
  struct Case {
    FcUnboundedLine* line;
    int extent;
    int basePointMode;
  };
  for (const Case& c : {Case{&ray, kLineExtentRay, kOsnapEndpoint}, Case{&xline, kLineExtentInfinite, kOsnapMidpoint}}) {
    SCOPED_TRACE(c.line->GetRecordName());
    GeomSegmentList bounds;
    c.line->GetBoundarySegments(shift, bounds);
    GeomSegmentList snaps;
    c.line->GetSnapSegments(0, {}, 0, shift, snaps);
    ASSERT_EQ(bounds.size(), 1u);
    ASSERT_EQ(snaps.size(), 2u);
    // Boundary and snap records describe the same line and differ in their snap modes, which are 0
    // for a boundary.
    for (const auto& [record, tag] : {std::pair{bounds[0].get(), 0}, std::pair{snaps[0].get(), 672}}) {
      EXPECT_EQ(record->type, kGeomSegmentLine);
      EXPECT_EQ(record->extent, c.extent);
      EXPECT_EQ(record->snapModes, tag);
      ExpectPointNear(record->first, {11, 1}, 1e-12);
      // The second point lies one unit along the direction: (1, 1) and (1, 2), shifted by 10. It
      // is the same for ray and xline, so only extent tells how far the line runs.
      ExpectPointNear(record->second, {11, 2}, 1e-12);
    }
    EXPECT_EQ(snaps[1]->type, kGeomSegmentPoint);
    EXPECT_EQ(snaps[1]->snapModes, c.basePointMode);
    ExpectPointNear(snaps[1]->point, {11, 1}, 1e-12);
  }
}

// So far out that one unit along the line is lost in rounding, the line's
// records still run along it, and a move keeps its direction.
TEST(RayTest, AFarBasePointKeepsTheDirection) {
  // Near 1e17 neighbouring doubles are 16 apart, so adding 0.6 or 0.8 changes nothing. A second
  // point one unit away would coincide with the first and leave the record without a direction.
  FcRay ray = MakeUnbounded<FcRay>({1e17, 1e17}, {3, 4});
  FcXLine xline = MakeUnbounded<FcXLine>({1e17, 1e17}, {3, 4});
  FcMatrix2d shift;
  TranslationMatrix(1, 1, shift);
  for (FcUnboundedLine* line : {static_cast<FcUnboundedLine*>(&ray), static_cast<FcUnboundedLine*>(&xline)}) {
    SCOPED_TRACE(line->GetRecordName());
    GeomSegmentList bounds;
    line->GetBoundarySegments(FcMatrix2d{}, bounds);
    GeomSegmentList snaps;
    line->GetSnapSegments(0, {}, 0, FcMatrix2d{}, snaps);
    ASSERT_EQ(bounds.size(), 1u);
    ASSERT_FALSE(snaps.empty());
    for (const GeomSegment* record : {bounds[0].get(), snaps[0].get()}) {
      // Compares angles, not points, because the distance between the two points is free here; it
      // only has to be long enough to survive rounding.
      EXPECT_NEAR(std::atan2(record->second.y - record->first.y, record->second.x - record->first.x),
                  std::atan2(0.8, 0.6), 1e-12);
    }
    // Taking the new direction as the difference of two transformed points would give (0, 0) this
    // far out, and so (1, 0). The direction has to be transformed apart from the base.
    line->Transform(shift);
    ExpectPointNear(line->GetDirection(), {0.6, 0.8}, 1e-12);
  }
}

TEST(RayTest, ClonesKeepBaseAndDirection) {
  FcRay ray = MakeUnbounded<FcRay>({1, 2}, {0, 1});
  std::unique_ptr<FcEntity> clone(ray.Clone());
  // Declared before the clone made for it, so that the graph is destroyed after that clone.
  FcGraph target;
  std::unique_ptr<FcEntity> moved(ray.CloneFromOtherGraph(target));
  for (FcEntity* copy : {clone.get(), moved.get()}) {
    const auto* copied = dynamic_cast<FcRay*>(copy);
    ASSERT_NE(copied, nullptr);
    ExpectPointNear(copied->GetBasePoint(), {1, 2}, 1e-12);
    ExpectPointNear(copied->GetDirection(), {0, 1}, 1e-12);
  }
  FcXLine xline;
  // Copying from an entity of another class does not take over its direction: the xline keeps its
  // initial (1, 0), not the ray's (0, 1).
  xline.Copy(&ray);
  ExpectPointNear(xline.GetDirection(), {1, 0}, 1e-12);
}

class RayRecordTest : public testing::Test {
 protected:
  RayRecordTest() {
    for (FcUnboundedLine* line : {static_cast<FcUnboundedLine*>(&ray), static_cast<FcUnboundedLine*>(&xline)}) {
      GiveCommonProperties(*line, graph);
      line->SetBasePoint({1.5, -2.25});
      line->SetDirection({0.6, -0.8});
    }
  }

  // Compares with EXPECT_EQ because a round trip must return the very same doubles; 1.5 and -2.25
  // have exact binary forms. A null read ends only this function, since ASSERT_NE returns from it,
  // and the calling test goes on.
  template <typename Entity>
  void ExpectSame(const std::unique_ptr<Entity>& read, const Entity& written) {
    ASSERT_NE(read, nullptr);
    ExpectSameCommonProperties(*read, written);
    EXPECT_EQ(read->GetBasePoint().x, 1.5);
    EXPECT_EQ(read->GetBasePoint().y, -2.25);
    EXPECT_EQ(read->GetDirection().x, written.GetDirection().x);
    EXPECT_EQ(read->GetDirection().y, written.GetDirection().y);
  }

  // Members are destroyed in reverse order, so the graph, declared first, outlives the two
  // entities given properties from it.
  FcGraph graph;
  FcRay ray;
  FcXLine xline;
};

TEST_F(RayRecordTest, DxfRoundTripInBothForms) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::string rayText;
    std::string xlineText;
    ExpectSame(DxfRoundTrip(ray, kind, graph, &rayText), ray);
    ExpectSame(DxfRoundTrip(xline, kind, graph, &xlineText), xline);
    if (kind == FcFileKind::kAsciiDxf) {
      // Ending the expected text with the EOF group proves that nothing follows the four
      // coordinates, and joining it to the class marker proves that nothing comes between. Only
      // the ASCII form can be searched as text.
      const std::string tail = Groups({{10, "1.5"}, {20, "-2.25"}, {11, "0.6"}, {21, "-0.8"}, {0, "EOF"}});
      EXPECT_NE(rayText.find(Groups({{100, "AcDbRay"}}) + tail), std::string::npos);
      EXPECT_NE(xlineText.find(Groups({{100, "AcDbXline"}}) + tail), std::string::npos);
    }
  }
}

TEST_F(RayRecordTest, DxfDirectionIsMadeUnitLength) {
  struct Case {
    const char* x;
    const char* y;
    FcPoint2d direction;
  };
  // A zero direction in the file is no error: the record reads as OK and the line gets (1, 0).
  for (const Case& c : {Case{"0", "0", {1, 0}}, Case{"0", "-5", {0, -1}}}) {
    FcXLine read;
    ASSERT_EQ(ReadFromGroups(read,
                             {{5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbXline"}, {10, "1"}, {20, "2"},
                              {11, c.x}, {21, c.y}, {0, "EOF"}},
                             graph),
              kFcStatusOk);
    ExpectPointNear(read.GetDirection(), c.direction, 1e-12);
  }
}

TEST_F(RayRecordTest, DwgRecordRoundTrip) {
  ExpectSame(DwgRoundTrip(ray, graph), ray);
  ExpectSame(DwgRoundTrip(xline, graph), xline);
}

// The direction comes back unit length, as from DXF, whatever vector the
// file stores.
TEST(RayDwgDataTest, ReadsTheDirectionMadeUnitLengthAndRefusesShortData) {
  // The values are x, y and z of the base, then of the direction. Both 9.0 are z values and are
  // dropped before the length is taken: (3, 4) gives (0.6, 0.8), where counting z would give a
  // shorter vector in the plane.
  const std::vector<char> bytes = DwgBits([](FcFilerDwg& writer) {
    for (double value : {1.0, 2.0, 9.0, 3.0, 4.0, 9.0}) writer.WriteBitDouble(value);
  });
  for (const std::int32_t version : {FcFilerDwg::kVersionR13, FcFilerDwg::kVersion2000}) {
    // Tries each cut of the data from no bytes up to all of them. A short read must report an
    // error and leave the line as it was, at (7, 7) pointing along (0, 1), with no half-read base.
    // The ray is built anew each pass so that no earlier read can hide a change.
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
      FcRay ray = MakeUnbounded<FcRay>({7, 7}, {0, 1});
      const bool complete = length == bytes.size();
      ASSERT_EQ(ReadDwgDataPrefix(ray, bytes, length, version), complete ? kFcStatusOk : kFcStatusReadError)
          << length;
      ExpectPointNear(ray.GetBasePoint(), complete ? FcPoint2d{1, 2} : FcPoint2d{7, 7}, 1e-12);
      ExpectPointNear(ray.GetDirection(), complete ? FcPoint2d{0.6, 0.8} : FcPoint2d{0, 1}, 1e-12);
    }
  }
  // All six values are present but the direction is zero, so the read succeeds and replaces the
  // starting (0, 1) with exactly (1, 0).
  const std::vector<char> none = DwgBits([](FcFilerDwg& writer) {
    for (double value : {1.0, 2.0, 0.0, 0.0, 0.0, 0.0}) writer.WriteBitDouble(value);
  });
  FcXLine xline = MakeUnbounded<FcXLine>({7, 7}, {0, 1});
  ASSERT_EQ(ReadDwgDataPrefix(xline, none, none.size(), FcFilerDwg::kVersion2000), kFcStatusOk);
  ExpectPointNear(xline.GetDirection(), {1, 0}, 0.0);
}

}  // namespace
