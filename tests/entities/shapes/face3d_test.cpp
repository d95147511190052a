/*
 * Drives a four-cornered face through its own calls and through the files that store it. The first
 * tests set corners on a bare face and look at what it hands out: snap edges, grips, listing
 * lines, exploded lines and drawn edges. The record tests share one fixture face with its drawing,
 * send it through DXF or DWG and compare the copy that comes back with the original. The last
 * tests leave records aside and check the face's own DWG data down to the bit count, including
 * data cut short at each byte.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/matrix2d.h"
#include "database/entity_sets.h"
#include "database/linetype.h"
#include "entities/shapes/face3d.h"
#include "entities/geom_segment_ops.h"
#include "entities/shapes/line.h"
#include "entities/shapes/solid.h"
#include "tests/support/corner_expect.h"
#include "tests/support/entity_record_support.h"
#include "tests/support/primitive_sink.h"

namespace {

using Corners = FcCornerEntity::Corners;

// A 4 by 3 rectangle, counter-clockwise from the origin. Edge k, counted from 1, runs from corner
// k - 1 to the next corner, and edge 4 closes back to corner 0. Neighbouring sides differ in
// length, so mixed-up corners can't pass for each other.
const Corners kFaceCorners = {FcPoint2d{0, 0}, FcPoint2d{4, 0}, FcPoint2d{4, 3}, FcPoint2d{0, 3}};

void SetCorners(Fc3DFace& face, const Corners& corners) {
  for (int k = 0; k < FcCornerEntity::kCornerCount; ++k) face.SetCorner(k, corners[k]);
}

TEST(Face3dTest, ConstantsGripsAndSnapEdges) {
  std::unique_ptr<FcObject> created(Fc3DFace::Create());
  auto* face = dynamic_cast<Fc3DFace*>(created.get());
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->GetRecordName(), "3DFACE");
  EXPECT_EQ(face->GetKind(), kEntity3DFace);
  EXPECT_EQ(face->GetDwgType(), 28);
  // A face answers -1 for its length, not its perimeter of 14.
  EXPECT_EQ(face->GetLength(), -1.0);

  SetCorners(*face, kFaceCorners);
  FcMatrix2d shift;
  TranslationMatrix(1, 1, shift);
  GeomSegmentList snaps;
  // The third argument picks the edge, counted from 1: edge 4 runs from corner 3 at (0, 3) to
  // corner 0 at (0, 0). The matrix is applied to the segment handed out, giving (1, 4) and (1, 1),
  // while the face's own corners stay put.
  face->GetSnapSegments(0, {}, 4, shift, snaps);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0]->snapModes, 675);
  ExpectPointNear(snaps[0]->first, {1, 4}, 1e-12);
  ExpectPointNear(snaps[0]->second, {1, 1}, 1e-12);
  // Edge 0 does not exist, so nothing joins the segment already in the list.
  face->GetSnapSegments(0, {}, 0, shift, snaps);
  EXPECT_EQ(snaps.size(), 1u);

  EXPECT_EQ(GripsOf(*face).size(), 4u);
  // The point is an offset, not a target: corner 2 goes from (4, 3) to (5, 4), and the shift that
  // follows takes it to (6, 5). The other corners get the shift alone.
  face->MoveGripPoints(Indices({2}), {1, 1});
  face->Transform(shift);
  ExpectCorners(*face, {FcPoint2d{1, 1}, FcPoint2d{5, 1}, FcPoint2d{6, 5}, FcPoint2d{1, 4}});
}

using Face3dListTest = EntityListTest;

TEST_F(Face3dListTest, ListsEachCorner) {
  Fc3DFace face;
  SetCorners(face, kFaceCorners);
  EXPECT_EQ(OwnLines(face, 4),
            (std::vector<std::string>{"  At Point: X= 0.0000    Y= 0.0000", "  At Point: X= 4.0000    Y= 0.0000",
                                      "  At Point: X= 4.0000    Y= 3.0000", "  At Point: X= 0.0000    Y= 3.0000"}));
}

// Corners 2 and 3 are the same point, so the third line has no length. It is made all the same,
// which keeps line k matched to the edge that starts at corner k.
TEST(Face3dTest, ExplodesIntoFourLinesEvenWhenCornersCoincide) {
  FcGraph graph;
  Fc3DFace face;
  SetCorners(face, {FcPoint2d{0, 0}, FcPoint2d{4, 0}, FcPoint2d{4, 3}, FcPoint2d{4, 3}});
  face.SetLayer(graph.FindOrCreateLayer("Walls"));
  face.SetLinetype(graph.GetOrCreateLinetype("DASHED"));
  face.SetColor(2);
  face.SetLinetypeScale(3.0);
  FcEntitySets exploded(kFcPreviousSelectionGrowth);
  ASSERT_TRUE(face.Explode(exploded));
  ASSERT_EQ(exploded.GetCount(), 4);
  const Corners& corners = face.GetCorners();
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const auto* line = dynamic_cast<const FcLine*>(exploded.GetAt(k));
    ASSERT_NE(line, nullptr);
    ExpectPointNear(line->GetStartPoint(), corners[k], 1e-12);
    ExpectPointNear(line->GetEndPoint(), corners[(k + 1) % 4], 1e-12);
    EXPECT_EQ(line->GetLayer(), face.GetLayer());
    EXPECT_EQ(line->GetLinetype(), face.GetLinetype());
    EXPECT_EQ(line->GetColor(), 2);
    EXPECT_EQ(line->GetLinetypeScale(), 3.0);
  }
  exploded.RemoveAll(true);
}

// A face of a mesh hides the edges it shares: they are not drawn, so there
// is nothing to snap to or pick along them.
TEST(Face3dTest, HiddenEdgesAreNotDrawn) {
  FcGraph graph;
  Fc3DFace face;
  SetCorners(face, kFaceCorners);
  face.SetLayer(graph.FindOrCreateLayer("Walls"));
  // One bit per edge, lowest bit first: 5 is binary 0101 and hides edges 1 and 3. Edges 2 and 4
  // remain, starting at corners 1 and 3, and the drawn lines carry those same numbers as their
  // sub-index.
  face.SetHiddenEdges(5);
  PrimitiveSink sink(&graph);
  ASSERT_TRUE(face.Draw(&sink));
  std::vector<int> drawn;
  for (const PrimitiveSink::Line& line : sink.lines) drawn.push_back(line.subIndex);
  EXPECT_EQ(drawn, (std::vector<int>{2, 4}));
  ExpectPointNear(sink.lines.at(0).start, kFaceCorners[1], 1e-12);
  ExpectPointNear(sink.lines.at(1).start, kFaceCorners[3], 1e-12);
}

// Holds a face with common properties and four unlike corners. The coordinates are exact in binary
// and short in decimal, so text and binary files can both return them without rounding, and the
// comparison below can ask for equality.
class Face3dRecordTest : public testing::Test {
 protected:
  Face3dRecordTest() {
    GiveCommonProperties(face, graph);
    SetCorners(face, {FcPoint2d{1.5, -2.25}, FcPoint2d{1000.125, -2.25}, FcPoint2d{1000.125, 7},
                      FcPoint2d{-3, 0.5}});
  }

  void ExpectSameFace(const std::unique_ptr<Fc3DFace>& read) {
    ASSERT_NE(read, nullptr);
    ExpectSameCommonProperties(*read, face);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(read->GetCorner(k).x, face.GetCorner(k).x) << k;
      EXPECT_EQ(read->GetCorner(k).y, face.GetCorner(k).y) << k;
    }
  }

  // Declared before the face so that it is destroyed after it: the face refers to a layer and
  // linetype that belong to this drawing.
  FcGraph graph;
  Fc3DFace face;
};

TEST_F(Face3dRecordTest, DxfRoundTripInBothForms) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::string written;
    ExpectSameFace(DxfRoundTrip(face, kind, graph, &written));
    if (kind == FcFileKind::kAsciiDxf) {
      // The groups must stand next to each other in the text: corner k has its x under code 10 + k
      // and its y under 20 + k. No z group comes between them, and with no edge hidden no flag
      // group follows the last corner.
      EXPECT_NE(written.find(Groups({{100, "AcDbFace"}, {10, "1.5"}, {20, "-2.25"}, {11, "1000.125"},
                                     {21, "-2.25"}, {12, "1000.125"}, {22, "7.0"}, {13, "-3.0"},
                                     {23, "0.5"}, {0, "EOF"}})),
                std::string::npos);
    }
  }
}

TEST_F(Face3dRecordTest, HiddenEdgesAreKeptInEveryFileForm) {
  face.SetHiddenEdges(5);
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::unique_ptr<Fc3DFace> read = DxfRoundTrip(face, kind, graph);
    ExpectSameFace(read);
    EXPECT_EQ(read->GetHiddenEdges(), 5);
  }
  const std::unique_ptr<Fc3DFace> read = DwgRoundTrip(face, graph);
  ExpectSameFace(read);
  EXPECT_EQ(read->GetHiddenEdges(), 5);
  // A copy hides the same edges; a solid hides none.
  EXPECT_EQ(Fc3DFace(face).GetHiddenEdges(), 5);
  FcSolid solid;
  // A solid takes the call, but its answer stays 0.
  solid.SetHiddenEdges(5);
  EXPECT_EQ(solid.GetHiddenEdges(), 0);
}

// Codes 13 and 23 are absent, so corner 3 takes corner 2's point (2, 3) and the triangle is held
// as a quadrilateral whose third edge has no length.
TEST_F(Face3dRecordTest, ThreeCornerRecordRepeatsTheThirdCorner) {
  Fc3DFace read;
  ASSERT_EQ(ReadFromGroups(read,
                           {{5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbFace"}, {10, "0"}, {20, "0"},
                            {11, "4"}, {21, "0"}, {12, "2"}, {22, "3"}, {0, "EOF"}},
                           graph),
            kFcStatusOk);
  ExpectCorners(read, {FcPoint2d{0, 0}, FcPoint2d{4, 0}, FcPoint2d{2, 3}, FcPoint2d{2, 3}});
}

TEST_F(Face3dRecordTest, DwgRecordRoundTrip) { ExpectSameFace(DwgRoundTrip(face, graph)); }

// Each corner that repeats the one before costs only the two-bit codes.
TEST(Face3dDwgDataTest, RepeatedCornersWriteDefaultsOnly) {
  Fc3DFace face;
  SetCorners(face, {FcPoint2d{5, 6}, FcPoint2d{5, 6}, FcPoint2d{5, 6}, FcPoint2d{5, 6}});
  const std::vector<char> bytes = DwgBits([&face](FcFilerDwg& writer) {
    face.WriteDwgData(writer);
    // In order: a bit saying that no edge flags follow, a bit saying that z is zero, the first x
    // and y in full, then a two-bit code for x, y and z of each of the three other corners. That
    // makes 148 bits.
    EXPECT_EQ(writer.GetBitsWritten(), 1u + 1 + 64 + 64 + 3 * (2 + 2 + 2));
  });
  Fc3DFace read;
  ASSERT_EQ(ReadDwgDataPrefix(read, bytes, bytes.size(), FcFilerDwg::kVersion2000), kFcStatusOk);
  ExpectCorners(read, face.GetCorners());
}

TEST(Face3dDwgDataTest, ReadsEveryLayoutAndRefusesShortData) {
  const Corners expected = {FcPoint2d{1, 2}, FcPoint2d{3, 4}, FcPoint2d{5, 6}, FcPoint2d{7, 8}};
  for (const std::int32_t version : {FcFilerDwg::kVersionR14, FcFilerDwg::kVersion2000}) {
    SCOPED_TRACE(version);
    // The 2000 layout with invisible-edge flags and z values present.
    const std::vector<char> bytes = DwgBits([version, &expected](FcFilerDwg& writer) {
      if (version < FcFilerDwg::kVersion2000) {
        // The older layout stores all three coordinates of each corner. The z of 9 has to be read
        // to reach what follows it, though a corner keeps only x and y.
        for (const FcPoint2d& corner : expected) {
          for (double value : {corner.x, corner.y, 9.0}) writer.WriteBitDouble(value);
        }
      } else {
        // Both bits are clear: the edge flags follow at the end, and the first corner's z is
        // written out. Each later corner is stored against the one before it, so the reader must
        // use the same defaults in the same order.
        writer.WriteBit(0);
        writer.WriteBit(0);
        for (double value : {1.0, 2.0, 9.0}) writer.WriteRawDouble(value);
        for (int k = 1; k < 4; ++k) {
          writer.WriteDefaultDouble(expected[k - 1].x, expected[k].x);
          writer.WriteDefaultDouble(expected[k - 1].y, expected[k].y);
          writer.WriteDefaultDouble(9.0, 9.0);
        }
      }
      writer.WriteBitShort(5);
    });
    // Tries each possible cut. A face may take its new corners only once the data has been read to
    // the end, flags included; a reader that stored corners as they came would leave a mix of old
    // and new here.
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
      Fc3DFace face;
      SetCorners(face, kFaceCorners);
      const bool complete = length == bytes.size();
      ASSERT_EQ(ReadDwgDataPrefix(face, bytes, length, version),
                complete ? kFcStatusOk : kFcStatusReadError)
          << length;
      ExpectCorners(face, complete ? expected : kFaceCorners);
    }
  }
}

}  // namespace
