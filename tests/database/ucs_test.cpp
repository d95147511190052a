/*
 * Fills a table of coordinate systems, writes it to memory as text DXF, binary DXF or DWG, and
 * checks that a second table read from there matches record by record. The round trips share one
 * helper that builds the written table and one that compares the two. The other tests need no
 * written table: they look up names, watch the capacity grow and read hand-made DXF groups with
 * bad records among them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/graph.h"
#include "database/ucs.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"

namespace {

// Front's axes are unit length and perpendicular (0.36 + 0.64 = 1, -0.48 + 0.48 = 0). Side keeps
// its initial origin and axes, so the round trips cover untouched values too.
void Fill(FcUCSList& table) {
  table.SetHandle(0x7);
  FcUCS* front = table.AddNamed("Front");
  front->SetHandle(0x60);
  front->SetOrigin({10.5, -2.25});
  front->SetXAxis({0.6, 0.8});
  front->SetYAxis({-0.8, 0.6});
  FcUCS* side = table.AddNamed("Side");
  side->SetHandle(0x61);
}

// The count is asserted first because a shorter table would make GetAt(i) run past its records.
// The owner is checked against the table read, not the one written.
void ExpectSameTable(const FcUCSList& read, const FcUCSList& written) {
  ASSERT_EQ(read.GetCount(), written.GetCount());
  for (int i = 0; i < read.GetCount(); ++i) {
    const FcUCS* a = read.GetAt(i);
    const FcUCS* b = written.GetAt(i);
    EXPECT_EQ(a->GetName(), b->GetName());
    EXPECT_EQ(a->GetHandle(), b->GetHandle());
    EXPECT_EQ(a->GetOwner(), &read);
    for (const auto& [pa, pb] : {std::pair{a->GetOrigin(), b->GetOrigin()}, std::pair{a->GetXAxis(), b->GetXAxis()},
                                 std::pair{a->GetYAxis(), b->GetYAxis()}}) {
      EXPECT_DOUBLE_EQ(pa.x, pb.x);
      EXPECT_DOUBLE_EQ(pa.y, pb.y);
    }
  }
}

TEST(UcsTest, DxfTableRoundTripInBothForms) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    FcUCSList written;
    Fill(written);
    FcFiler filer;
    StartMemory(filer, kind, nullptr);
    ASSERT_EQ(written.WriteDxf(filer), kFcStatusOk);
    // Writing leaves the position at the end. ReadDxf starts after the table's opening group, so
    // that group is consumed first.
    filer.Seek(0, FcSeekOrigin::kBegin);
    FcResBuf group;
    ASSERT_TRUE(filer.ReadGroup(group));
    FcUCSList read;
    ASSERT_EQ(read.ReadDxf(filer), kFcStatusOk);
    ExpectSameTable(read, written);
  }
}

TEST(UcsTest, DwgTableRoundTrip) {
  FcGraph graph;
  FcUCSList written;
  Fill(written);
  FcFilerDwg filer;
  StartMemory(filer, FcFileKind::kDwg, &graph);
  // Keeps the table off offset 0, since an object never starts a file.
  filer.WriteRawByte(0);
  written.WriteDwg(filer);
  FcUCSList read;
  // The table is read under the handle Fill gave the written one.
  read.SetHandle(0x7);
  // This record must be gone after the read; if it stayed, the count would be 3 instead of 2.
  read.AddNamed("Gone");
  ASSERT_EQ(read.ReadDwg(filer), kFcStatusOk);
  ExpectSameTable(read, written);
}

TEST(UcsTest, FindsNamesWithoutRegardToCase) {
  FcUCSList table;
  Fill(table);
  // Pointers are compared, so the search must return the table's own record.
  EXPECT_EQ(table.FindByName("FRONT"), table.GetAt(0));
  EXPECT_EQ(table.FindByName("sidE"), table.GetAt(1));
  EXPECT_EQ(table.FindByName("Top"), nullptr);
}

TEST(UcsTest, GrowsOnlyWhenTheRecordsWouldNotFit) {
  FcUCSList table;
  for (int i = 0; i < 8; ++i) table.AddNew();
  EXPECT_EQ(table.GetCapacity(), 8);
  table.AddNew();
  // Eight records fill the capacity exactly; the ninth doubles it.
  EXPECT_EQ(table.GetCapacity(), 16);
  table.Grow(9);
  // Grow adds more than the 9 asked for: 17, making 33.
  EXPECT_EQ(table.GetCapacity(), 16 + 17);
}

// A record its reader refuses is left out and counted; the table, and
// the records after it, are read on.
TEST(UcsTest, ARecordWithoutANameIsLeftOutAndCounted) {
  // The groups begin after the table's opening one. The first record has no name and a coordinate
  // that is not a number; the second is named but has an infinite coordinate. Both are refused,
  // yet the read still returns OK.
  const std::string text = Groups({{5, "7"},
                                   {100, "AcDbSymbolTable"},
                                   {70, "1"},
                                   {0, "UCS"},
                                   {5, "60"},
                                   {100, "AcDbSymbolTableRecord"},
                                   {100, "AcDbUCSTableRecord"},
                                   {10, "1"},
                                   {20, "2"},
                                   {30, "nan"},
                                   {0, "UCS"},
                                   {5, "61"},
                                   {100, "AcDbSymbolTableRecord"},
                                   {100, "AcDbUCSTableRecord"},
                                   {2, "Site"},
                                   {10, "1"},
                                   {20, "inf"},
                                   {0, "UCS"},
                                   {5, "62"},
                                   {100, "AcDbSymbolTableRecord"},
                                   {100, "AcDbUCSTableRecord"},
                                   {2, "Kept"},
                                   {10, "1"},
                                   {20, "2"},
                                   {0, "ENDTAB"}});
  FcFiler filer;
  StartReading(filer, text, FcFileKind::kAsciiDxf, nullptr);
  FcUCSList table;
  EXPECT_EQ(table.ReadDxf(filer), kFcStatusOk);
  ASSERT_EQ(table.GetCount(), 1);
  EXPECT_EQ(table.GetAt(0)->GetName(), "Kept");
  EXPECT_EQ(filer.GetSkippedByKind().at("UCS"), 2);
}

}  // namespace
