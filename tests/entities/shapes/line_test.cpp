/*
 * Checks the line entity from its constants to its stored forms. Early tests build a line from two
 * points and compare what it lists, how matrices and grips move it, and which segments it hands
 * out for snapping and boundaries. A record fixture then sends one line with unusual values
 * through DXF groups and DWG records. The data tests read hand-written bits in each layout, and
 * the last test clones a line within its drawing and into another. Listing and cloning depend on
 * state outside the line, namely the frame link and the thread's current drawing, so those tests
 * set it and reset it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data_array.h"
#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "entities/geom_segment_ops.h"
#include "entities/shapes/line.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/recording_frame_link.h"
#include "platform/thread_slot.h"
#include "tests/support/entity_record_support.h"
#include "tests/support/made_line.h"
#include "tests/support/object_test_support.h"
#include "tests/support/point_expect.h"

namespace {

TEST(LineTest, ConstructionSetsTheClassConstants) {
  std::unique_ptr<FcObject> created(FcLine::Create());
  const auto* line = dynamic_cast<FcLine*>(created.get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetRecordName(), "LINE");
  EXPECT_EQ(line->GetKind(), kEntityLine);
  EXPECT_EQ(line->GetDwgType(), 19);
  EXPECT_EQ(line->GetColor(), kColorByLayer);
}

// Captures what a line lists. The frame link is set globally, so it is taken back after each test,
// before the member it points to is destroyed.
class LineListTest : public testing::Test {
 protected:
  void SetUp() override { SetFrameLink(&link); }
  void TearDown() override { SetFrameLink(nullptr); }

  // The four lines the line adds after the common ones.
  std::vector<std::string> OwnLines(FcLine& line) {
    line.SetLayer(graph.GetCurrentLayer());
    // The link gathers history over all the cases of a test, so it is emptied before each listing.
    link.Clear();
    line.List();
    const std::vector<std::string> lines = link.HistoryLines();
    // With fewer than four lines, stepping back from the end would pass the beginning. Returning
    // what there is makes the comparison fail and show it.
    if (lines.size() < 4) return lines;
    return {lines.end() - 4, lines.end()};
  }

  RecordingFrameLink link;
  FcGraph graph;
};

// Points, deltas and angle are listed in the user coordinate system, while the length is the same
// in each system. The angle is then measured from the angle base and brought into one turn:
// 53.1301 - 90 = -36.8699, listed as 323.1301. In the rotated system the world delta (3, 4)
// becomes (4, -3), whose own direction is also 323.1301.
TEST_F(LineListTest, ListsInTheCurrentUcsAndAngleSettings) {
  struct Case {
    const char* name;
    FcPoint2d start;
    FcPoint2d end;
    double angbase;
    std::uint8_t angdir;
    bool rotatedUcs;
    std::vector<std::string> expected;
  };
  // A quarter turn in radians, the unit of the angle base, though the listing shows degrees.
  const double up = std::atan2(1.0, 0.0);
  const Case cases[] = {
      {"world",
       {1, 2},
       {4, 6},
       0.0,
       0,
       false,
       {"  From point: X= 1.0000    Y= 2.0000", "  To point: X= 4.0000    Y= 6.0000",
        "  Length = 5.0000  ,  Angle = 53.1301", "  Delta X = 3.0000  ,  Delta Y = 4.0000"}},
      {"angle base past the direction wraps",
       {1, 2},
       {4, 6},
       up,
       0,
       false,
       {"  From point: X= 1.0000    Y= 2.0000", "  To point: X= 4.0000    Y= 6.0000",
        "  Length = 5.0000  ,  Angle = 323.1301", "  Delta X = 3.0000  ,  Delta Y = 4.0000"}},
      {"clockwise along the angle base is a full turn",
       {0, 0},
       {0, 2},
       up,
       1,
       false,
       {"  From point: X= 0.0000    Y= 0.0000", "  To point: X= 0.0000    Y= 2.0000",
        "  Length = 2.0000  ,  Angle = 0.0000", "  Delta X = 0.0000  ,  Delta Y = 2.0000"}},
      {"zero length",
       {3, 3},
       {3, 3},
       0.0,
       0,
       false,
       {"  From point: X= 3.0000    Y= 3.0000", "  To point: X= 3.0000    Y= 3.0000",
        "  Length = 0.0000  ,  Angle = 0.0000", "  Delta X = 0.0000  ,  Delta Y = 0.0000"}},
      // Origin (10, 0), x axis along world +y: world (1, 2) is (2, 9).
      {"rotated ucs",
       {1, 2},
       {4, 6},
       0.0,
       0,
       true,
       {"  From point: X= 2.0000    Y= 9.0000", "  To point: X= 6.0000    Y= 6.0000",
        "  Length = 5.0000  ,  Angle = 323.1301", "  Delta X = 4.0000  ,  Delta Y = -3.0000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcSystemVar& vars = graph.GetSysVars();
    vars.angbase = c.angbase;
    vars.angdir = c.angdir;
    if (c.rotatedUcs) {
      // The arguments are the origin, a point on the x axis and a point on the y axis. World (1,
      // 2) lies at (-9, 2) from the origin; along +y that is x = 2, and along -x it is y = 9.
      ASSERT_TRUE(vars.SetUcs({10, 0}, {10, 1}, {9, 0}));
    } else {
      // The cases share one drawing, so the world system is set explicitly and no case inherits an
      // earlier one's axes.
      ASSERT_TRUE(vars.SetUcs({0, 0}, {1, 0}, {0, 1}));
    }
    FcLine line = MakeLine(c.start, c.end);
    EXPECT_EQ(OwnLines(line), c.expected);
  }
}

// Both ends go through the matrix on their own. For the quarter turn, (1, 2) lies at (0, 1) from
// the centre (1, 1), turns to (-1, 0) and lands on (0, 1). Each case starts from a new line, so
// the results do not build on one another.
TEST(LineTest, TransformMapsBothEnds) {
  struct Case {
    const char* name;
    FcMatrix2d matrix;
    FcPoint2d start;
    FcPoint2d end;
  };
  FcMatrix2d translate;
  TranslationMatrix(2, -3, translate);
  FcMatrix2d rotate;
  RotationMatrix(1, 1, std::atan2(1.0, 0.0), rotate);
  FcMatrix2d scale;
  ScaleMatrix(2, 3, scale);
  FcMatrix2d mirror;
  FlipXMatrix(mirror);
  const Case cases[] = {
      {"translate", translate, {3, -1}, {5, 1}},
      {"rotate a quarter about (1, 1)", rotate, {0, 1}, {-2, 3}},
      {"scale", scale, {2, 6}, {6, 12}},
      {"mirror", mirror, {-1, 2}, {-3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcLine line = MakeLine({1, 2}, {3, 4});
    line.Transform(c.matrix);
    ExpectPointNear(line.GetStartPoint(), c.start, 1e-12);
    ExpectPointNear(line.GetEndPoint(), c.end, 1e-12);
  }
}

// Grips and stretch points are numbered differently. Grips are start, middle and end; stretch
// points are the two ends only, so index 1 means the middle in one call and the end in the other.
TEST(LineTest, GripsAndStretchPoints) {
  FcLine line = MakeLine({0, 0}, {4, 2});
  FcPoint2dArray grips;
  line.GetGripPoints(grips);
  ASSERT_EQ(grips.count, 3);
  ExpectPointNear(grips[0], {0, 0}, 1e-12);
  ExpectPointNear(grips[1], {2, 1}, 1e-12);
  ExpectPointNear(grips[2], {4, 2}, 1e-12);
  FcPoint2dArray stretch;
  line.GetStretchPoints(stretch);
  ASSERT_EQ(stretch.count, 2);
  ExpectPointNear(stretch[0], {0, 0}, 1e-12);
  ExpectPointNear(stretch[1], {4, 2}, 1e-12);

  struct Case {
    const char* name;
    bool stretch;
    std::initializer_list<int> indices;
    FcPoint2d start;
    FcPoint2d end;
  };
  // The middle grip outranks the ends: with indices 2 and 1 the end goes from (4, 2) to (5, 3)
  // once, not on to (6, 4), and the start moves as well.
  const Case cases[] = {
      {"middle grip moves the line", false, {1}, {1, 1}, {5, 3}},
      {"middle with an end moves the line only", false, {2, 1}, {1, 1}, {5, 3}},
      {"start grip", false, {0}, {1, 1}, {4, 2}},
      {"end grip", false, {2}, {0, 0}, {5, 3}},
      {"both end grips", false, {2, 0}, {1, 1}, {5, 3}},
      {"stretch start", true, {0}, {1, 1}, {4, 2}},
      {"stretch end", true, {1}, {0, 0}, {5, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcLine moved = MakeLine({0, 0}, {4, 2});
    const CIntArray indices = Indices(c.indices);
    const int handled = c.stretch ? moved.MoveStretchPoints(indices, {1, 1})
                                  : moved.MoveGripPoints(indices, {1, 1});
    // The result counts the indices passed in, including an end grip that the middle one made
    // redundant.
    EXPECT_EQ(handled, indices.count);
    ExpectPointNear(moved.GetStartPoint(), c.start, 1e-12);
    ExpectPointNear(moved.GetEndPoint(), c.end, 1e-12);
  }
}

TEST(LineTest, SegmentRecordsLengthAndExplode) {
  FcMatrix2d matrix;
  TranslationMatrix(10, 20, matrix);
  // The second end point makes a line of no length, which must still hand out one segment of each
  // sort.
  for (const FcPoint2d end : {FcPoint2d{3, 4}, FcPoint2d{0, 0}}) {
    FcLine line = MakeLine({0, 0}, end);
    GeomSegmentList snaps;
    // A line has a single segment, so it comes back even for sub-index 7, which names no edge of
    // it.
    line.GetSnapSegments(0, {100, 100}, 7, matrix, snaps);
    GeomSegmentList bounds;
    line.GetBoundarySegments(matrix, bounds);
    ASSERT_EQ(snaps.size(), 1u);
    ASSERT_EQ(bounds.size(), 1u);
    // Snap and boundary records have the same shape and the same matrix applied. Only the tag
    // differs: 675 for snapping, 0 for a boundary.
    for (const auto& [record, tag] : {std::pair{snaps[0].get(), 675}, std::pair{bounds[0].get(), 0}}) {
      EXPECT_EQ(record->type, kGeomSegmentLine);
      EXPECT_EQ(record->extent, kLineExtentSegment);
      EXPECT_EQ(record->snapModes, tag);
      ExpectPointNear(record->first, {10, 20}, 1e-12);
      ExpectPointNear(record->second, {10 + end.x, 20 + end.y}, 1e-12);
    }
    // The length comes from the line's own points, untouched by the matrix passed for the
    // segments.
    EXPECT_DOUBLE_EQ(line.GetLength(), std::hypot(end.x, end.y));
    FcEntitySets exploded(kFcPreviousSelectionGrowth);
    // A line has no simpler parts, so exploding it reports false.
    EXPECT_FALSE(line.Explode(exploded));
  }
}

// A line with every field away from its default, in a drawing that has its
// layer and linetype.
class LineRecordTest : public testing::Test {
 protected:
  LineRecordTest() {
    GiveCommonProperties(line, graph);
    line.SetStartPoint({1.5, -2.25});
    line.SetEndPoint({1000.125, 7});
  }

  // Compares with the literal values, not with the fixture's line, so a write that altered the
  // original could not go unnoticed. The values are exact in binary, which allows plain equality.
  void ExpectSameLine(const FcLine& read) {
    ExpectSameCommonProperties(read, line);
    EXPECT_EQ(read.GetStartPoint().x, 1.5);
    EXPECT_EQ(read.GetStartPoint().y, -2.25);
    EXPECT_EQ(read.GetEndPoint().x, 1000.125);
    EXPECT_EQ(read.GetEndPoint().y, 7.0);
  }

  // Comes before the line so that it outlives it: the line's layer and linetype belong to this
  // drawing.
  FcGraph graph;
  FcLine line;
};

TEST_F(LineRecordTest, DxfRoundTripInBothForms) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::string written;
    const std::unique_ptr<FcLine> read = DxfRoundTrip(line, kind, graph, &written);
    ASSERT_NE(read, nullptr);
    if (kind == FcFileKind::kAsciiDxf) {
      // Start and end use codes 10 and 20, then 11 and 21, directly after the marker and with no z
      // group between them. The 7 is written as 7.0, so a real number keeps its decimal point.
      EXPECT_NE(written.find(Groups({{100, "AcDbLine"},
                                     {10, "1.5"},
                                     {20, "-2.25"},
                                     {11, "1000.125"},
                                     {21, "7.0"},
                                     {0, "EOF"}})),
                std::string::npos);
    }
    ExpectSameLine(*read);
    EXPECT_EQ(read->GetLayerName(), "Walls");
  }
}

// A read gives 0 only if the class marker was found and a group 0 closed the record. Without the
// marker, or with the data ending before that group, it gives 1. An unknown linetype name is not
// an error.
TEST_F(LineRecordTest, DxfGroupLoopResults) {
  // The common part in front of each case: a handle, the entity marker and layer 0. The last case
  // names another layer after the class marker, and that later value wins.
  const GroupList head = {{5, "2A"}, {100, "AcDbEntity"}, {8, "0"}};
  struct Case {
    const char* name;
    GroupList groups;
    int result;
    bool overridden = false;
  };
  const Case cases[] = {
      {"marker in any case", {{100, "acdbline"}, {10, "1"}, {20, "2"}, {0, "EOF"}}, 0},
      {"older record without the marker", {{10, "1"}, {20, "2"}, {0, "EOF"}}, 1},
      {"unknown linetype after the marker", {{100, "AcDbLine"}, {6, "NOSUCH"}, {0, "EOF"}}, 0},
      {"end of data", {{100, "AcDbLine"}, {62, "1"}}, 1},
      {"overrides after the marker",
       {{100, "AcDbLine"}, {8, "Walls"}, {62, "5"}, {6, "DASHED"}, {1001, "ACAD"}, {1000, "x"}, {0, "EOF"}},
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupList groups = head;
    groups.insert(groups.end(), c.groups.begin(), c.groups.end());
    FcLine read;
    EXPECT_EQ(ReadFromGroups(read, groups, graph), c.result);
    if (c.overridden) {
      EXPECT_EQ(read.GetLayerName(), "Walls");
      EXPECT_EQ(read.GetColor(), 5);
      EXPECT_EQ(read.GetLinetype(), line.GetLinetype());
      // The 1001 group with the application name and the 1000 group after it count as one entry.
      EXPECT_EQ(read.GetXdata().GetCount(), 1);
    }
  }
}

TEST_F(LineRecordTest, DwgRecordRoundTrip) {
  FcLine zeroLength;
  // Records are found by handle, so this line needs one of its own in the drawing before it is
  // written.
  graph.TakeHandle(zeroLength);
  zeroLength.SetLayer(graph.GetCurrentLayer());
  zeroLength.SetStartPoint({5, 5});
  zeroLength.SetEndPoint({5, 5});

  FcFilerDwg filer;
  StartMemory(filer, FcFileKind::kDwg, &graph);
  // Moves the first record off offset 0, so that a found record can be told by an offset above
  // zero.
  filer.WriteRawByte(0);
  for (FcLine* written : {&line, &zeroLength}) {
    const FcHandle handle = written->GetHandle();
    ASSERT_EQ(written->WriteDwg(filer, handle - 1, handle + 1, 0, 0, 0), kFcStatusOk);
  }
  // Runs only after both lines are written, so each one must be found by its handle among several
  // records, whatever the read position was before.
  for (FcLine* written : {&line, &zeroLength}) {
    std::int64_t size = 0;
    std::int16_t type = 0;
    const std::int64_t offset = filer.SeekObject(written->GetHandle(), size, type);
    ASSERT_GT(offset, 0);
    EXPECT_EQ(type, 19);
    FcLine read;
    // ReadDwg hands back the neighbours' handles but not the line's own, so the reader is given it
    // first.
    read.SetHandle(written->GetHandle());
    FcHandle previous = 0, next = 0, extra1 = 0, extra2 = 0, extra3 = 0;
    ASSERT_EQ(read.ReadDwg(filer, size, offset, previous, next, extra1, extra2, extra3), kFcStatusOk);
    EXPECT_EQ(read.GetLayerHandle(), written->GetLayerHandle());
    if (written == &line) {
      ExpectSameLine(read);
    } else {
      ExpectPointNear(read.GetStartPoint(), {5, 5}, 1e-12);
      EXPECT_DOUBLE_EQ(read.GetLength(), 0.0);
    }
  }
}

// The line's own data, written bit by bit as each layout stores it.
std::vector<char> DataBits(std::int32_t version) {
  return DwgBits([version](FcFilerDwg& writer) {
    // Layouts before 2000 store plain bit doubles: start x, y, z, end x, y, z, the thickness 0.5
    // and the extrusion direction (0, 0, 1).
    if (version < FcFilerDwg::kVersion2000) {
      for (double value : {1.0, 2.0, 9.0, 3.0, 4.0, 9.0, 0.5, 0.0, 0.0, 1.0}) writer.WriteBitDouble(value);
      return;
    }
    // The 2000 layout goes by coordinate, not by point: x of start and end, then y, then z, with
    // the end stored against the start as its default. The clear bit in front says that z values
    // follow; a set bit would drop both.
    writer.WriteBit(0);
    writer.WriteRawDouble(1.0);
    writer.WriteDefaultDouble(1.0, 3.0);
    writer.WriteRawDouble(2.0);
    writer.WriteDefaultDouble(2.0, 4.0);
    writer.WriteRawDouble(9.0);
    writer.WriteDefaultDouble(9.0, 9.0);
    // This clear bit says that a thickness follows in full, and the next one says the same of the
    // extrusion direction. Set bits would stand for 0 and for (0, 0, 1).
    writer.WriteBit(0);
    writer.WriteBitDouble(0.5);
    writer.WriteBit(0);
    for (double value : {0.0, 0.0, 1.0}) writer.WriteBitDouble(value);
  });
}

TEST(LineDwgDataTest, ReadsEveryLayoutAndRefusesShortData) {
  for (const std::int32_t version : {FcFilerDwg::kVersionR13, FcFilerDwg::kVersionR14, FcFilerDwg::kVersion2000}) {
    SCOPED_TRACE(version);
    const std::vector<char> bytes = DataBits(version);
    // Coordinates come first in each layout, so a cut in the last bytes hits only the thickness or
    // extrusion. Even then both ends must stay at (7, 7): the line takes its points only after the
    // whole of its data has been read.
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
      FcLine line = MakeLine({7, 7}, {7, 7});
      const bool complete = length == bytes.size();
      ASSERT_EQ(ReadDwgDataPrefix(line, bytes, length, version), complete ? kFcStatusOk : kFcStatusReadError)
          << length;
      ExpectPointNear(line.GetStartPoint(), complete ? FcPoint2d{1, 2} : FcPoint2d{7, 7}, 1e-12);
      ExpectPointNear(line.GetEndPoint(), complete ? FcPoint2d{3, 4} : FcPoint2d{7, 7}, 1e-12);
    }
  }
}

// Equal coordinates cost only their two-bit code.
TEST(LineDwgDataTest, ZeroLengthLineWritesDefaultsOnly) {
  FcFilerDwg writer;
  writer.AttachFile(std::make_unique<FcFile>(), FcFileKind::kDwg);
  FcLine line = MakeLine({5, 6}, {5, 6});
  line.WriteDwgData(writer);
  // In order: the bit for z being zero, x in full, the code for the equal end x, y in full, its
  // code, and one bit each for the default thickness and extrusion. That makes 135 bits, with no z
  // at all.
  EXPECT_EQ(writer.GetBitsWritten(), 1u + 64 + 2 + 64 + 2 + 1 + 1);
}

TEST(LineTest, ClonesKeepThePointsAndRebindProperties) {
  FcGraph source;
  FcLine line = MakeLine({1, 2}, {3, 4});
  line.SetLayer(source.FindOrCreateLayer("Walls"));
  line.SetColor(4);
  // A clone finds its layer by handle in the drawing being worked on.
  CurrentThreadSlot().graph = &source;
  std::unique_ptr<FcEntity> clone(line.Clone());
  // Cleared at once: the slot holds a bare pointer to a local drawing and would outlast it into
  // later tests. The copy below needs no current drawing, as it is given its target.
  CurrentThreadSlot() = {};
  auto* sameGraph = dynamic_cast<FcLine*>(clone.get());
  ASSERT_NE(sameGraph, nullptr);
  EXPECT_EQ(sameGraph->GetLayer(), line.GetLayer());
  EXPECT_EQ(sameGraph->GetColor(), 4);
  ExpectPointNear(sameGraph->GetEndPoint(), {3, 4}, 1e-12);

  FcGraph target;
  std::unique_ptr<FcEntity> copied(line.CloneFromOtherGraph(target));
  auto* otherGraph = dynamic_cast<FcLine*>(copied.get());
  ASSERT_NE(otherGraph, nullptr);
  // The target has no layer Walls, and a layer of the source must not be shared between drawings,
  // so the copy lands on the target's current layer. The colour is a plain number and carries
  // over.
  EXPECT_EQ(otherGraph->GetLayer(), target.GetCurrentLayer());
  EXPECT_EQ(otherGraph->GetColor(), 4);
  ExpectPointNear(otherGraph->GetStartPoint(), {1, 2}, 1e-12);
  ExpectPointNear(otherGraph->GetEndPoint(), {3, 4}, 1e-12);
}

}  // namespace
