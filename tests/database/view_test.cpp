/*
 * Writes a table of two named views to memory, reads it into another table and compares the two,
 * once for each DXF form and once for DWG. Fill builds the table and ExpectSameTable compares it
 * value by value. The last test feeds hand-made DXF text to the reader to see which records it
 * drops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/graph.h"
#include "database/view.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"

namespace {

// A view with every value away from its default, and a plain one; the
// view modes cover each bit the DWG record stores, the one it stores
// inverted among them.
void Fill(FcViewList& table, FcGraph& graph) {
  table.SetHandle(0x6);
  // The UCS has to exist in the graph under 0x70, because a view's reference to a UCS the graph
  // lacks is written as none.
  FcUCS* tilted = graph.GetUcsList().AddNamed("Tilted");
  tilted->SetHandle(0x70);
  FcView* front = table.AddNamed("Front");
  front->SetHandle(0x60);
  front->SetFlags(FcView::kPaperSpace);
  front->centre = {3.5, -4.25};
  front->height = 12.5;
  front->width = 20.25;
  front->target = {1.0, 2.0, 3.0};
  front->direction = {0.0, -1.0, 0.5};
  front->twist = 0.25;
  front->lensLength = 35.0;
  front->frontClip = 1.5;
  front->backClip = -2.5;
  front->viewMode = FcView::kFrontClip | FcView::kBackClip | FcView::kFrontClipNotAtEye;
  front->renderMode = 2;
  front->hasUcs = true;
  front->ucsOrigin = {1.0, 2.0, 0.5};
  front->ucsXAxis = {0.0, 1.0, 0.0};
  front->ucsYAxis = {-1.0, 0.0, 0.0};
  front->ucsElevation = 4.5;
  front->orthographicType = 3;
  front->namedUcs = 0x70;
  // No such UCS: written as none.
  front->baseUcs = 0x71;
  FcView* plan = table.AddNamed("Plan");
  plan->SetHandle(0x61);
  // The other values keep their defaults, so the second record also shows that nothing is carried
  // over from the first.
  plan->viewMode = FcView::kPerspective;
}

void ExpectSameTable(const FcViewList& read, const FcViewList& written) {
  // Stops here if the counts differ, because the loop indexes both tables.
  ASSERT_EQ(read.GetCount(), written.GetCount());
  for (int i = 0; i < read.GetCount(); ++i) {
    SCOPED_TRACE(i);
    const FcView& a = *read.GetAt(i);
    const FcView& b = *written.GetAt(i);
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetHandle(), b.GetHandle());
    EXPECT_EQ(a.GetOwner(), &read);
    EXPECT_EQ(a.GetFlags(), b.GetFlags());
    EXPECT_EQ(a.centre.x, b.centre.x);
    EXPECT_EQ(a.centre.y, b.centre.y);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.target, b.target);
    EXPECT_EQ(a.direction, b.direction);
    // Compared with room for the last digits, unlike the lengths, as an angle may be converted on
    // its way through a file.
    EXPECT_DOUBLE_EQ(a.twist, b.twist);
    EXPECT_EQ(a.lensLength, b.lensLength);
    EXPECT_EQ(a.frontClip, b.frontClip);
    EXPECT_EQ(a.backClip, b.backClip);
    EXPECT_EQ(a.viewMode, b.viewMode);
    EXPECT_EQ(a.renderMode, b.renderMode);
    EXPECT_EQ(a.hasUcs, b.hasUcs);
    EXPECT_EQ(a.ucsOrigin, b.ucsOrigin);
    EXPECT_EQ(a.ucsXAxis, b.ucsXAxis);
    EXPECT_EQ(a.ucsYAxis, b.ucsYAxis);
    EXPECT_EQ(a.ucsElevation, b.ucsElevation);
    EXPECT_EQ(a.orthographicType, b.orthographicType);
    EXPECT_EQ(a.namedUcs, b.namedUcs);
  }
  // Left out of the loop because it differs on purpose: the written 0x71 names no UCS and comes
  // back as 0.
  EXPECT_EQ(read.GetAt(0)->baseUcs, 0u);
}

TEST(ViewTest, DxfTableRoundTripInBothForms) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    FcGraph graph;
    FcViewList written;
    Fill(written, graph);
    FcFiler filer;
    StartMemory(filer, kind, &graph);
    ASSERT_EQ(written.WriteDxf(filer), kFcStatusOk);
    filer.Seek(0, FcSeekOrigin::kBegin);
    FcResBuf group;
    // ReadDxf starts after the first group, so that one is taken here.
    ASSERT_TRUE(filer.ReadGroup(group));
    FcViewList read;
    ASSERT_EQ(read.ReadDxf(filer), kFcStatusOk);
    EXPECT_EQ(read.GetHandle(), 0x6u);
    ExpectSameTable(read, written);
    // Finds Plan by PLAN, so names are matched without regard to case.
    EXPECT_EQ(read.FindByName("PLAN"), read.GetAt(1));
  }
}

TEST(ViewTest, DwgTableRoundTrip) {
  FcGraph graph;
  // The table being read is given no handle; it gets 0x6 from this header entry, which must match
  // the handle set in Fill.
  graph.GetSysVars().HeaderHandles.viewControl = 0x6;
  FcViewList written;
  Fill(written, graph);
  FcFilerDwg filer;
  StartMemory(filer, FcFileKind::kDwg, &graph);
  // One byte ahead of the records, so that none of them begins at offset 0.
  filer.WriteRawByte(0);
  written.WriteDwg(filer);
  FcViewList read;
  // Reading has to replace what the table held; if this entry stayed, the count would be 3 instead
  // of 2.
  read.AddNamed("Gone");
  ASSERT_EQ(read.ReadDwg(filer), kFcStatusOk);
  EXPECT_EQ(read.GetHandle(), 0x6u);
  ExpectSameTable(read, written);
}

TEST(ViewTest, RecordsWithoutNameOrOfAnExternalReferenceAreDropped) {
  // An empty name leaves out group 2 altogether instead of writing it without text.
  const auto record = [](const std::string& handle, const std::string& name, const std::string& flags) {
    std::vector<std::pair<int, std::string>> groups = {
        {0, "VIEW"}, {5, handle}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewTableRecord"}};
    if (!name.empty()) groups.push_back({2, name});
    groups.push_back({70, flags});
    groups.push_back({40, "2.5"});
    return Groups(groups);
  };
  // Announces 3 records though one or two follow, so the count must come from the records
  // themselves.
  const std::string head = Groups({{5, "6"}, {100, "AcDbSymbolTable"}, {70, "3"}});
  struct Case {
    const char* label;
    std::string records;
    int result;
    int count;
  } cases[] = {
      {"kept", record("60", "Kept", "0") + record("61", "Other|Shared", "48"), kFcStatusOk, 1},
      {"no name passed over", record("61", "", "0"), kFcStatusOk, 0},
  };
  // The first case reads Kept and drops Other|Shared, whose flags are 48, leaving 1. The second
  // drops its only record. Neither is an error: both reads return kFcStatusOk.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FcFiler filer;
    StartReading(filer, head + c.records + Groups({{0, "ENDTAB"}}), FcFileKind::kAsciiDxf, nullptr);
    FcViewList table;
    EXPECT_EQ(table.ReadDxf(filer), c.result);
    EXPECT_EQ(table.GetCount(), c.count);
    // The second case leaves the table empty, so there is no first record to look at.
    if (c.count > 0) {
      EXPECT_EQ(table.GetAt(0)->height, 2.5);
    }
  }
}

}  // namespace
