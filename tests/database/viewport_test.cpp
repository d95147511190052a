/*
 * Checks the viewport table, whose one active record carries the drawing's view, snap, grid and
 * UCS settings. CaptureFromGraph takes the settings from a graph and ApplyToGraph puts them into
 * one; reading a table from DXF or DWG fills the record and applies it to the filer's graph. The
 * tests go round through both formats and then feed damaged, incomplete or divided tables, to see
 * that the first good record applies and that a failed read leaves the drawing as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/resbuf.h"
#include "database/graph.h"
#include "database/graph_view.h"
#include "database/symbol_list.h"
#include "database/viewport.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"
#include "tests/support/point_expect.h"

namespace {

void ExpectSameRecord(const FcViewport& a, const FcViewport& b) {
  ExpectPointEq(a.viewCentre, b.viewCentre);
  EXPECT_DOUBLE_EQ(a.viewHeight, b.viewHeight);
  // A DWG record stores the width, so the ratio is worked out again on reading and may differ in
  // its last digits.
  EXPECT_DOUBLE_EQ(a.aspectRatio, b.aspectRatio);
  EXPECT_EQ(a.snapOn, b.snapOn);
  // The small tolerance leaves room for a conversion of the angle on its way through a file.
  EXPECT_NEAR(a.snapAngle, b.snapAngle, 1e-14);
  ExpectPointEq(a.snapBase, b.snapBase);
  ExpectPointEq(a.snapSpacing, b.snapSpacing);
  ExpectPointEq(a.gridSpacing, b.gridSpacing);
  EXPECT_EQ(a.gridOn, b.gridOn);
  EXPECT_EQ(a.ucsIcon, b.ucsIcon);
  ExpectPointEq(a.ucsOrigin, b.ucsOrigin);
  ExpectPointEq(a.ucsXAxis, b.ucsXAxis);
  ExpectPointEq(a.ucsYAxis, b.ucsYAxis);
}

// Every field away from its default; the UCS is turned a quarter left.
void Fill(FcViewportList& table) {
  table.SetHandle(0x6);
  FcViewport& record = table.GetActive();
  // 0x23 is 35, the handle the active record also has in a new drawing.
  record.SetHandle(0x23);
  record.viewCentre = {12.5, -3.25};
  // With the ratio of 1.5 this makes a window 150 wide, the width the DWG test looks for.
  record.viewHeight = 100.0;
  record.aspectRatio = 1.5;
  record.snapOn = 1;
  record.snapAngle = 0.5;
  record.snapBase = {1.0, 2.0};
  record.snapSpacing = {2.5, 5.0};
  record.gridSpacing = {20.0, 40.0};
  record.gridOn = 1;
  record.ucsIcon = 3;
  record.ucsOrigin = {10.0, 0.0};
  record.ucsXAxis = {0.0, 1.0};
  record.ucsYAxis = {-1.0, 0.0};
}

// The drawing's settings, read back through a capture; without a display
// the view itself is not the drawing's to give, so the record's is kept.
void ExpectApplied(const FcGraph& graph, const FcViewport& record) {
  FcViewport captured;
  // A fresh record filled from the graph, so a setting that was not applied shows up as a
  // difference from the given record.
  captured.CaptureFromGraph(graph);
  captured.viewCentre = record.viewCentre;
  captured.viewHeight = record.viewHeight;
  captured.aspectRatio = record.aspectRatio;
  ExpectSameRecord(captured, record);
}

TEST(ViewportTest, NewDrawingHasTheActiveRecordAtItsDefaults) {
  FcGraph graph;
  const FcViewportList& table = graph.GetViewportList();
  const FcViewport& record = table.GetActive();
  EXPECT_EQ(table.GetHandle(), 6u);
  EXPECT_EQ(table.GetDwgType(), 64);
  // The active record is held apart from the list entries, so the count is 0 although GetActive
  // has a record to return.
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(record.GetHandle(), 35u);
  EXPECT_EQ(record.GetOwner(), &table);
  EXPECT_EQ(record.GetDwgType(), 65);
  EXPECT_EQ(record.GetRecordName(), "VPORT");
  ExpectPointEq(record.viewCentre, {0.0, 0.0});
  EXPECT_EQ(record.viewHeight, 9.0);
  EXPECT_EQ(record.aspectRatio, 4.0 / 3.0);
  EXPECT_EQ(record.snapOn, 0);
  EXPECT_EQ(record.snapAngle, 0.0);
  ExpectPointEq(record.snapBase, {0.0, 0.0});
  ExpectPointEq(record.snapSpacing, {10.0, 10.0});
  ExpectPointEq(record.gridSpacing, {10.0, 10.0});
  EXPECT_EQ(record.gridOn, 0);
  EXPECT_EQ(record.ucsIcon, 1);
  ExpectPointEq(record.ucsOrigin, {0.0, 0.0});
  ExpectPointEq(record.ucsXAxis, {1.0, 0.0});
  ExpectPointEq(record.ucsYAxis, {0.0, 1.0});
  EXPECT_EQ(graph.GetViewList().GetDwgType(), 60);
  EXPECT_EQ(graph.GetViewHeaderCtrl().GetDwgType(), 70);
  // Views and viewports in a DWG file are not objects of their own.
  for (const int type : {60, 64, 65, 70}) EXPECT_EQ(graph.CreateObjectByDwgType(type), nullptr) << type;
}

TEST(ViewportTest, ApplyAndCaptureCarryTheDrawingSettings) {
  FcGraph graph;
  FcViewportList filled;
  Fill(filled);
  filled.GetActive().ApplyToGraph(graph);
  ExpectApplied(graph, filled.GetActive());
  // The variables are also read directly, since a mistake made alike in ApplyToGraph and
  // CaptureFromGraph would cancel out in the check above.
  const FcSystemVar& vars = graph.GetSysVars();
  ExpectPointEq(vars.snapunit, {2.5, 5.0});
  ExpectPointEq(vars.gridunit, {20.0, 40.0});
  ExpectPointEq(vars.snapbase, {1.0, 2.0});
  EXPECT_EQ(vars.snapang, 0.5);
  ExpectPointEq(vars.ucsxdir, {0.0, 1.0});
}

// A record whose window would leave the display showing nothing, or
// upside down, leaves the display's window; one that lacks only a width
// is widened to the display's proportions.
TEST(ViewportTest, OnlyAWindowTheDisplayCanShowIsApplied) {
  struct Case {
    const char* what;
    FcPoint2d centre;
    double height;
    double aspect;
    // False means that the display has to keep the window it had.
    bool applied;
  };
  // In the third case neighbouring doubles near 1e20 lie 16384 apart, so adding or taking away
  // half the height, 500, changes nothing and both edges fall on the centre.
  const Case cases[] = {
      {"no height", {5.0, 5.0}, 0.0, 1.5, false},
      {"turned over", {5.0, 5.0}, -10.0, 1.0, false},
      {"size lost in the centre's digits", {1e20, 1e20}, 1000.0, 1.34, false},
      {"no width", {5.0, 5.0}, 10.0, 0.0, true},
      {"an ordinary window", {5.0, 5.0}, 10.0, 1.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FcGraph graph;
    ASSERT_NE(graph.GetView(), nullptr);
    FcViewWindow before;
    // Read before the record is applied, to compare with when the record is refused.
    ASSERT_TRUE(graph.GetView()->GetViewWindow(before));
    FcViewport record;
    record.viewCentre = c.centre;
    record.viewHeight = c.height;
    record.aspectRatio = c.aspect;
    record.ApplyToGraph(graph);
    FcViewWindow after;
    ASSERT_TRUE(graph.GetView()->GetViewWindow(after));
    // Holds for refused and applied records alike: the window must never be empty or turned over.
    EXPECT_LT(after.xmin, after.xmax);
    EXPECT_LT(after.ymin, after.ymax);
    if (!c.applied) {
      // Exact comparison, as a refused record must not touch the window at all.
      EXPECT_EQ(after.xmin, before.xmin);
      EXPECT_EQ(after.ymax, before.ymax);
      continue;
    }
    // The centre is kept even where the window is widened, so it has to grow evenly on both sides.
    EXPECT_DOUBLE_EQ((after.xmin + after.xmax) / 2.0, c.centre.x);
    EXPECT_DOUBLE_EQ((after.ymin + after.ymax) / 2.0, c.centre.y);
    // At least the height asked for, not equal to it: the window may grow to fit the display's
    // proportions.
    EXPECT_GE(after.ymax - after.ymin, c.height);
  }
}

TEST(ViewportTest, DxfTableRoundTripInBothForms) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    FcGraph graph;
    FcViewportList written;
    Fill(written);
    FcFiler filer;
    StartMemory(filer, kind, &graph);
    ASSERT_EQ(written.WriteDxf(filer), kFcStatusOk);
    // A group after the table, to find out below where the reader stops.
    filer.WriteString(0, "ENDSEC");
    filer.Seek(0, FcSeekOrigin::kBegin);
    FcResBuf group;
    // The first group is taken here, before ReadDxf goes on with the rest of the table.
    ASSERT_TRUE(filer.ReadGroup(group));
    FcViewportList read;
    ASSERT_EQ(read.ReadDxf(filer), kFcStatusOk);
    EXPECT_EQ(read.GetHandle(), 0x6u);
    EXPECT_EQ(read.GetRecordHandle(), 0x23u);
    ExpectSameRecord(read.GetActive(), written.GetActive());
    // ApplyToGraph is not called in this test; reading the table has applied the record to the
    // filer's graph.
    ExpectApplied(graph, written.GetActive());
    // The x-axis point of the UCS lies one unit from its origin.
    FcPoint2d xPoint{1.0, 0.0};
    // One unit along the UCS x axis, which points up in the world: (10, 0) + 1 * (0, 1) = (10, 1).
    // This shows that the matrix was updated along with the origin and axes.
    TransformPoint(graph.GetSysVars().UcsToWorld, xPoint);
    ExpectPointEq(xPoint, {10.0, 1.0});
    // The reader has taken the table's ENDTAB and nothing beyond it, so the next group is the
    // ENDSEC.
    ASSERT_TRUE(filer.ReadGroup(group));
    EXPECT_EQ(std::string(group.text), "ENDSEC");
  }
}

// A view table given in parts opens in the view of its first record,
// whichever part gives it.
TEST(ViewportTest, DxfTableInPartsKeepsTheFirstRecord) {
  const auto record = [](const char* handle, const char* x) {
    return Groups({{0, "VPORT"}, {5, handle}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewportTableRecord"},
                   {2, "*Active"}, {70, "0"}, {12, x}, {22, "5.0"}, {40, "20.0"}});
  };
  // Ends one part and opens the next. It gives no handle, so the table's handle can come from the
  // head alone.
  const std::string nextPart = Groups({{0, "ENDTAB"}, {0, "TABLE"}, {2, "VPORT"}, {70, "1"}});
  const std::string head = Groups({{2, "VPORT"}, {5, "8"}, {100, "AcDbSymbolTable"}, {70, "1"}});
  const std::string end = Groups({{0, "ENDTAB"}});
  // Here the first part has no record and A0 comes in the second; in the other text A0 comes first
  // and the last part is empty. Both must settle on A0 and ignore B0.
  const std::string empty = head + nextPart + record("A0", "7.0") + nextPart + record("B0", "9.0") + end;
  const std::string first = head + record("A0", "7.0") + nextPart + record("B0", "9.0") + nextPart + end;
  for (const std::string& text : {first, empty}) {
    FcGraph graph;
    FcFiler filer;
    StartReading(filer, text, FcFileKind::kAsciiDxf, &graph);
    FcViewportList read;
    FcResBuf group;
    // One ReadDxf call for each part, on the same table, which has to remember between calls that
    // it already has its record.
    for (int part = 0; part < 3; ++part) {
      ASSERT_EQ(read.ReadDxf(filer), kFcStatusOk) << part;
      // Skips the TABLE and VPORT groups that open the next part. After the last part there is
      // nothing left to skip.
      for (int i = 0; part < 2 && i < 2; ++i) ASSERT_TRUE(filer.ReadGroup(group));
    }
    EXPECT_EQ(read.GetRecordHandle(), 0xA0u);
    EXPECT_EQ(read.GetHandle(), 0x8u);
  }
}

TEST(ViewportTest, DwgRoundTrip) {
  FcGraph graph;
  FcViewportList written;
  Fill(written);
  FcFilerDwg filer;
  StartMemory(filer, FcFileKind::kDwg, &graph);
  // Keeps the records away from offset 0.
  filer.WriteRawByte(0);
  ASSERT_EQ(written.WriteDwg(filer), kFcStatusOk);
  FcViewportList read;
  // Set beforehand to the handle the control object was written under.
  read.SetHandle(0x6);
  ASSERT_EQ(read.ReadDwg(filer), kFcStatusOk);
  EXPECT_EQ(read.GetRecordHandle(), 0x23u);
  ExpectSameRecord(read.GetActive(), written.GetActive());
  ExpectApplied(graph, written.GetActive());

  // The record carries the view's width, not its proportions.
  FcViewport probe;
  // Reads the stored record a second time by its handle, to look at the raw values and not at what
  // ReadDwg made of them.
  probe.SetHandle(0x23);
  FcDwgRecordStart start;
  ASSERT_TRUE(ReadDwgRecordStart(probe, filer, FcViewport::kDwgType, start));
  EXPECT_EQ(start.name, "*Active");
  double height = 0.0;
  double width = 0.0;
  // The height and then the width follow straight after the start of the record, so the reads must
  // keep this order.
  ASSERT_TRUE(filer.ReadBitDouble(height) && filer.ReadBitDouble(width));
  EXPECT_EQ(height, 100.0);
  // 100 * 1.5, the height times the ratio.
  EXPECT_EQ(width, 150.0);
}

TEST(ViewportTest, DwgIconBitsAreTheWholeSetting) {
  FcGraph graph;
  FcViewportList written;
  Fill(written);
  // A new drawing has 3 here. Had the record's bits only been added to it, the 3 would remain; the
  // read has to bring it down to 0.
  written.GetActive().ucsIcon = 0;
  FcFilerDwg filer;
  StartMemory(filer, FcFileKind::kDwg, &graph);
  filer.WriteRawByte(0);
  written.WriteDwg(filer);
  FcViewportList read;
  read.SetHandle(0x6);
  ASSERT_EQ(read.ReadDwg(filer), kFcStatusOk);
  EXPECT_EQ(graph.GetSysVars().ucsicon, 0);
}

TEST(ViewportTest, DwgControlNamingAMissingRecordKeepsEverything) {
  FcGraph graph;
  FcFilerDwg filer;
  StartMemory(filer, FcFileKind::kDwg, &graph);
  filer.WriteRawByte(0);
  // A control object whose one entry names a record the file lacks.
  FcViewportList control;
  control.SetHandle(0x6);
  control.BeginDwgObject(filer);
  filer.WriteBitLong(0);
  // The number of entries, which has to match the single reference to 0x99 below.
  filer.WriteBitLong(1);
  // Marks the end of the data, so it comes after the last value and before the first handle
  // reference.
  filer.SetDataBitSize(filer.GetBitsWritten());
  filer.WriteHandleRef(4, 0, 0);
  filer.WriteHandleRef(3, 0, 0);
  filer.WriteHandleRef(2, 0, 0x99);
  control.EndDwgObject(filer);
  // Noted before the read, because applying the record filled in below would change it to (2.5,
  // 5).
  const FcPoint2d snapUnit = graph.GetSysVars().snapunit;
  FcViewportList read;
  read.SetHandle(0x6);
  Fill(read);
  // A missing record is no error: the read succeeds, the table keeps the record it had, and
  // nothing is applied to the graph.
  ASSERT_EQ(read.ReadDwg(filer), kFcStatusOk);
  EXPECT_EQ(read.GetRecordHandle(), 0x23u);
  EXPECT_EQ(read.GetActive().snapOn, 1);
  ExpectPointEq(graph.GetSysVars().snapunit, snapUnit);
}

TEST(ViewportTest, DamagedDwgRecordLeavesTheDrawingAlone) {
  FcGraph graph;
  FcViewportList written;
  Fill(written);
  FcFilerDwg writer;
  StartMemory(writer, FcFileKind::kDwg, &graph);
  writer.WriteRawByte(0);
  written.WriteDwg(writer);
  // One byte of the record's data changed: its CRC no longer matches.
  std::string bytes = Contents(writer);
  const std::int64_t recordOffset = writer.FindObjectOffset(0x23);
  // Without a place for the record the index below would be meaningless.
  ASSERT_GT(recordOffset, 0);
  // Exclusive or with a value other than zero is sure to change the byte, whatever it was, and
  // keeps the length.
  bytes[static_cast<std::size_t>(recordOffset) + 12] ^= 0x5A;
  FcFilerDwg reader;
  StartReading(reader, bytes, FcFileKind::kDwg, &graph);
  // The bytes do not bring the map of object offsets along, so it is copied. It still fits because
  // no byte was added or removed.
  reader.GetObjectMap() = writer.GetObjectMap();
  FcViewportList read;
  read.SetHandle(0x6);
  EXPECT_EQ(read.ReadDwg(reader), kFcStatusReadError);
  // The record has snap on and its origin at (10, 0), so the zeros here and below show that none
  // of it was applied.
  EXPECT_EQ(graph.GetSysVars().snapmode, 0);
  EXPECT_EQ(graph.GetSysVars().ucsicon, 3);
  ExpectPointEq(graph.GetSysVars().ucsorg, {0.0, 0.0});
}

TEST(ViewportTest, EmptyControlObjectsHoldNoEntries) {
  FcGraph graph;
  // The casts give both tables one common type, which the list in the loop needs.
  for (FcObject* control : {static_cast<FcObject*>(&graph.GetViewList()),
                            static_cast<FcObject*>(&graph.GetViewHeaderCtrl())}) {
    FcFilerDwg filer;
    StartMemory(filer, FcFileKind::kDwg, &graph);
    filer.WriteRawByte(0);
    ASSERT_EQ(control->WriteDwg(filer), kFcStatusOk);
    FcDwgRecordPlace place;
    // Starts at -1 so that a count that was never read is not taken for 0.
    int count = -1;
    ASSERT_TRUE(ReadDwgControlStart(*control, filer, control->GetDwgType(), place, count));
    EXPECT_EQ(count, 0);
    // With no entries the end of the object has to follow at once; data left unread would show
    // here.
    EXPECT_TRUE(control->ReadDwgObjectEnd(filer, place));
  }
}

// A VPORT table in ASCII DXF around the given records.
std::string VportTable(const std::vector<std::vector<std::pair<int, std::string>>>& records,
                       const std::string& end = "ENDTAB") {
  std::string text = Groups({{5, "6"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "1"}});
  for (const auto& record : records) {
    // The subclass and the name are spelled in other cases than in the tests above, so the reader
    // has to match them without regard to case.
    text += Groups({{0, "VPORT"}, {5, "23"}, {330, "6"}, {100, "AcDbSymbolTableRecord"},
                    {100, "acdbviewporttablerecord"}, {2, "*ACTIVE"}});
    text += Groups(record);
  }
  // With an empty end no closing group is written, and the input stops inside the last record.
  return end.empty() ? text : text + Groups({{0, end}});
}

TEST(ViewportTest, DxfReadRulesAndResults) {
  struct Case {
    const char* what;
    std::string text;
    int result;
    FcPoint2d snapUnit;
    short ucsIcon;
  };
  // The spacing of a new drawing; where a case expects it, no spacing from the file was applied.
  const FcPoint2d kept{10.0, 10.0};
  // A new drawing has icon setting 3 and a new record 1. So 1 means that a record without group 74
  // was applied with its own default, while 3 in the last case means that nothing was applied,
  // although its spacing had been read. In the second case (2, 4) and 0 come from the first
  // record; the later 7, 7 and 2 are ignored.
  const Case cases[] = {
      {"a zero spacing is refused", VportTable({{{14, "0"}, {24, "10"}, {74, "5"}}}), kFcStatusOk, kept, 3},
      {"only the first record applies",
       VportTable({{{14, "2"}, {24, "4"}, {74, "0"}}, {{14, "7"}, {24, "7"}, {74, "2"}}}), kFcStatusOk, {2.0, 4.0}, 0},
      {"a record of another kind is passed over",
       VportTable({{{14, "2"}, {24, "4"}}}, "LINE") + Groups({{8, "0"}, {0, "ENDTAB"}}), kFcStatusOk, {2.0, 4.0}, 1},
      {"a table without its end ends at the next", VportTable({{{14, "2"}, {24, "4"}}}, "TABLE"), kFcStatusOk,
       {2.0, 4.0}, 1},
      {"a record its reader refuses is passed over",
       VportTable({{{14, "nan"}, {24, "4"}}, {{14, "2"}, {24, "4"}}}), kFcStatusOk, {2.0, 4.0}, 1},
      {"the input ends inside the record", VportTable({{{14, "2"}, {24, "4"}}}, ""), kFcStatusEnd, kept, 3},
  };
  for (const Case& c : cases) {
    FcGraph graph;
    // As the header of the file gave it; the records carry no UCS.
    graph.GetSysVars().ucsorg = {7.0, 7.0};
    FcFiler filer;
    StartReading(filer, c.text, FcFileKind::kAsciiDxf, &graph);
    FcViewportList table;
    EXPECT_EQ(table.ReadDxf(filer), c.result) << c.what;
    ExpectPointEq(graph.GetSysVars().snapunit, c.snapUnit);
    EXPECT_EQ(graph.GetSysVars().ucsicon, c.ucsIcon) << c.what;
    // The record's own default origin is (0, 0). It must not replace the header's value when the
    // file gives no UCS groups.
    ExpectPointEq(graph.GetSysVars().ucsorg, {7.0, 7.0});
  }
}

TEST(ViewportTest, DxfRecordResults) {
  struct Case {
    const char* what;
    std::string text;
    int result;
  };
  // A record counts as complete only when the next group 0 is reached, and ENDTAB, TABLE, SECTION
  // and EOF all serve. Running out of input before that is a read error, while a wrong subclass
  // gives kFcStatusEnd.
  const Case cases[] = {
      {"complete", Groups({{5, "23"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewportTableRecord"},
                           {0, "ENDTAB"}}),
       kFcStatusOk},
      {"wrong subclass", Groups({{5, "23"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbUCSTableRecord"}}),
       kFcStatusEnd},
      {"no end", Groups({{5, "23"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewportTableRecord"}}),
       kFcStatusReadError},
      {"ended by the next table", Groups({{5, "23"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewportTableRecord"},
                                          {0, "TABLE"}}),
       kFcStatusOk},
      // A writer that left out both the table's ENDTAB and the section's
      // ENDSEC goes on with the next section or ends the file.
      {"ended by a new section", Groups({{5, "23"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewportTableRecord"},
                                         {0, "SECTION"}}),
       kFcStatusOk},
      {"ended by the file's end", Groups({{5, "23"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewportTableRecord"},
                                          {0, "EOF"}}),
       kFcStatusOk},
  };
  for (const Case& c : cases) {
    FcFiler filer;
    // No graph is attached: a record read by itself only fills its fields, and the reader has to
    // manage without a drawing.
    StartReading(filer, c.text, FcFileKind::kAsciiDxf, nullptr);
    FcViewport record;
    EXPECT_EQ(record.ReadDxf(filer), c.result) << c.what;
  }
}

}  // namespace
