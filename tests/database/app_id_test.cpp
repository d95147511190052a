/*
 * Tests the table of application names of a drawing: writing and reading it as DXF and DWG,
 * copying it, and finding records by name and handle. Most tests build a table, write it to a
 * filer in memory and read it back into another table. A DXF read merges into the graph's own
 * table, which starts out with "ACAD"; a DWG read finds its objects by handle, so the reading
 * table needs its handle set first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/graph.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"

namespace {

// Returns a reference, so reads and renames made through it act on the drawing's own table.
FcAppIDList& Table(FcGraph& graph) { return graph.GetAppIdList(); }

// Handles are written in hexadecimal, so 0x12 appears as "12". The table has no owner and writes 0
// in group 330, while the record names the table's handle, 8, there. Group 70 of the table holds
// the number of records.
TEST(AppIdTest, WritesTheDxfTable) {
  FcGraph graph;
  FcAppIDList table;
  table.SetHandle(8);
  FcAppID* record = table.AddNew();
  record->SetHandle(0x12);
  record->SetName("ACAD");
  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, &graph);
  table.WriteDxf(filer);
  EXPECT_EQ(Contents(filer), Groups({{0, "TABLE"},
                                     {2, "APPID"},
                                     {5, "8"},
                                     {330, "0"},
                                     {100, "AcDbSymbolTable"},
                                     {70, "1"},
                                     {0, "APPID"},
                                     {5, "12"},
                                     {330, "8"},
                                     {100, "AcDbSymbolTableRecord"},
                                     {100, "AcDbRegAppTableRecord"},
                                     {2, "ACAD"},
                                     {70, "0"},
                                     {0, "ENDTAB"}}));
}

// A table read over the drawing's own: "acad" merges into its "ACAD" with
// the file's name and handle, flags are not taken over.
TEST(AppIdTest, DxfTableMergesKnownNamesInBothForms) {
  // The same content goes through the text and the binary form, which have to merge alike.
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    FcGraph source;
    FcAppIDList written;
    written.SetHandle(0x8);
    FcAppID* acad = written.AddNew();
    acad->SetHandle(0x40);
    acad->SetName("acad");
    acad->SetFlags(64);
    FcAppID* extra = written.AddNew();
    extra->SetHandle(0x41);
    extra->SetName("EXTRA");
    FcFiler filer;
    StartMemory(filer, kind, &source);
    written.WriteDxf(filer);
    filer.Seek(0, FcSeekOrigin::kBegin);

    // The target graph differs from the one written from, so what is found after the read comes
    // from the stream or from the graph's own defaults.
    FcGraph graph;
    FcAppID* own = Table(graph).FindByName("ACAD");
    ASSERT_NE(own, nullptr);
    const int before = Table(graph).GetCount();
    // Must come before the read, so that the filer works on the target graph and no longer on the
    // source.
    filer.SetGraph(&graph);
    FcResBuf group0;
    // The caller consumes the opening 0/TABLE group; ReadDxf starts at the group after it.
    ASSERT_TRUE(filer.ReadGroup(group0));
    ASSERT_EQ(Table(graph).ReadDxf(filer), kFcStatusOk);
    EXPECT_EQ(Table(graph).GetCount(), before + 1);
    // The record must remain the same object, because extended data refers to its application by
    // pointer.
    EXPECT_EQ(Table(graph).FindByName("ACAD"), own);
    EXPECT_EQ(own->GetName(), "acad");
    EXPECT_EQ(own->GetHandle(), 0x40u);
    EXPECT_EQ(own->GetFlags(), 0);
    ASSERT_NE(Table(graph).FindByName("extra"), nullptr);
    EXPECT_EQ(Table(graph).FindByName("extra")->GetOwner(), &Table(graph));
    // The seed has to move past the highest handle read, 0x41, or a new object could be given a
    // handle already in use.
    EXPECT_GT(graph.GetHandleSeed(), 0x41u);
  }
}

TEST(AppIdTest, MalformedDxfTables) {
  using G = std::vector<std::pair<int, std::string>>;
  // Starts at group 2 because the 0/TABLE group is taken to be read already.
  const G head = {{2, "APPID"}, {5, "8"}, {100, "AcDbSymbolTable"}, {70, "1"}};
  const G record = {{0, "APPID"}, {5, "50"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbRegAppTableRecord"}};
  struct Case {
    const char* name;
    G groups;
    int status;
  };
  // Strings the parts together in order, so that each case shows just where it departs from a good
  // table.
  auto join = [](std::initializer_list<G> parts) {
    G all;
    for (const G& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  // A record without a usable name costs only that record, and the read goes on. A record that
  // lacks its marker gives kFcStatusRecordFailed. A wrong table marker, a foreign record or a
  // stream that stops early gives kFcStatusEnd.
  const Case cases[] = {
      {"record without a name passed over", join({head, record, {{70, "0"}, {0, "ENDTAB"}}}), kFcStatusOk},
      {"record without its markers", join({head, {{0, "APPID"}, {5, "50"}, {100, "AcDbSymbolTableRecord"}, {2, "X"}}}),
       kFcStatusRecordFailed},
      {"table without its marker", {{2, "APPID"}, {5, "8"}, {100, "AcDbOther"}}, kFcStatusEnd},
      {"another record kind", join({head, {{0, "LAYER"}}}), kFcStatusEnd},
      {"no end of table", head, kFcStatusEnd},
      {"record with an empty name is dropped", join({head, record, {{2, ""}, {0, "ENDTAB"}}}), kFcStatusOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    const int before = Table(graph).GetCount();
    FcFiler filer;
    StartReading(filer, Groups(c.groups), FcFileKind::kAsciiDxf, &graph);
    EXPECT_EQ(Table(graph).ReadDxf(filer), c.status);
    // After a successful read the count must be as before, since the nameless record may not stay
    // behind in the table.
    if (c.status == kFcStatusOk) {
      EXPECT_EQ(Table(graph).GetCount(), before);
    }
  }
}

// The graph is declared before the filer that is given its address, so it is destroyed after it.
class AppIdDwgTest : public testing::Test {
 protected:
  void Write(FcAppIDList& table) {
    StartMemory(filer, FcFileKind::kDwg, &graph);
    // One byte in front puts the first object at an offset other than 0.
    filer.WriteRawByte(0);
    table.WriteDwg(filer);
  }
  FcGraph graph;
  FcFilerDwg filer;
};

TEST_F(AppIdDwgTest, TableRoundTrip) {
  FcAppIDList table;
  table.SetHandle(0x8);
  for (const char* name : {"ACAD", "SECOND"}) {
    FcAppID* record = table.AddNew();
    // The count already includes the new record, so the two get the seed plus 1 and plus 2,
    // distinct handles beyond those the graph has given out.
    record->SetHandle(graph.GetHandleSeed() + table.GetCount());
    record->SetName(name);
  }
  Write(table);
  FcAppIDList read;
  // The handle is how ReadDwg finds the control object; an empty table without it has nothing to
  // look up.
  read.SetHandle(0x8);
  ASSERT_EQ(read.ReadDwg(filer), kFcStatusOk);
  ASSERT_EQ(read.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(read.GetAt(i)->GetName(), table.GetAt(i)->GetName());
    EXPECT_EQ(read.GetAt(i)->GetHandle(), table.GetAt(i)->GetHandle());
    EXPECT_EQ(read.GetAt(i)->GetOwner(), &read);
  }
}

// A control object whose handle list has null handles among its entries:
// the reader passes over them until it has the stated count.
TEST_F(AppIdDwgTest, NullHandlesInTheListArePassedOver) {
  FcAppID record;
  record.SetHandle(0x21);
  record.SetName("ONLY");
  StartMemory(filer, FcFileKind::kDwg, &graph);
  filer.WriteRawByte(0);
  FcAppIDList control;
  control.SetHandle(0x8);
  // Writes a control object by hand, because the test needs a null in the handle list. The stated
  // count is 1, yet the list holds two entries, the null and then the real one. A reader that
  // counted the null would stop before the record.
  struct ControlWriter : FcAppIDList {
    void Write(FcFilerDwg& f, FcHandle entry) {
      BeginDwgObject(f);
      f.WriteBitLong(0);
      f.WriteBitLong(1);
      // Marks where the data ends and the handles begin, so it has to stand after the last data
      // field and before the first handle.
      f.SetDataBitSize(f.GetBitsWritten());
      f.WriteHandleRef(4, 0, 0);
      f.WriteHandleRef(3, 0, 0);
      f.WriteHandleRef(2, 0, 0);
      f.WriteHandleRef(2, 0, entry);
      EndDwgObject(f);
    }
  } writer;
  writer.SetHandle(0x8);
  writer.Write(filer, 0x21);
  // The owner is set before writing so that the record refers to the control object 0x8, which the
  // table read below stands for.
  record.SetOwner(&writer);
  record.WriteDwg(filer);

  ASSERT_EQ(control.ReadDwg(filer), kFcStatusOk);
  ASSERT_EQ(control.GetCount(), 1);
  EXPECT_EQ(control.GetAt(0)->GetName(), "ONLY");
}

// A control object that is not the table's fails the read; a record that
// does not read whole is left out alone and counted as repaired, so that
// what the others name keeps them.
TEST_F(AppIdDwgTest, ADamagedControlFailsTheReadAndADamagedRecordIsLeftOut) {
  FcAppIDList table;
  table.SetHandle(0x8);
  FcAppID* record = table.AddNew();
  record->SetHandle(0x21);
  record->SetName("ACAD");
  Write(table);
  const std::string bytes = Contents(filer);

  // Nothing was written under handle 0x9, so the whole read fails instead of giving an empty
  // table.
  FcAppIDList wrongHandle;
  wrongHandle.SetHandle(0x9);
  EXPECT_EQ(wrongHandle.ReadDwg(filer), kFcStatusReadError);

  // The last byte before the record's CRC belongs to the APPID record.
  std::string damaged = bytes;
  // The last two bytes are the CRC, which makes the third from the end the record's last byte.
  // Flipping one bit there leaves the length alone but breaks the checksum.
  damaged[damaged.size() - 3] ^= 0x10;
  FcFilerDwg other;
  StartReading(other, damaged, FcFileKind::kDwg, &graph);
  // The second filer gets only the bytes, so the places of the objects are copied from the first.
  // They still hold because the damage did not move anything.
  for (const FcObjectMapEntry& entry : filer.GetObjectMap().Entries())
    other.GetObjectMap().Insert(entry.handle, entry.offset);
  FcAppIDList read;
  read.SetHandle(0x8);
  // The status stays good although the only record is lost; the loss shows in the count by kind.
  EXPECT_EQ(read.ReadDwg(other), kFcStatusOk);
  EXPECT_EQ(read.GetCount(), 0);
  EXPECT_EQ(other.GetRepairedByKind(), (FcSkippedRecords{{"APPID", 1}}));
}

TEST(AppIdTest, CopyFromKeepsHandlesAndBindsXdataToItsOwnRecords) {
  FcGraph graph;
  FcAppIDList source;
  source.SetHandle(0x8);
  FcAppID* acad = source.AddNew();
  acad->SetHandle(0x12);
  acad->SetName("ACAD");
  acad->SetFlags(3);
  // The record carries extended data for its own application, so the source holds a pointer to one
  // of its own records.
  acad->GetXdata().GetForApp(acad);
  FcAppIDList copy;
  copy.CopyFrom(source);
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_EQ(copy.GetHandle(), 0x8u);
  EXPECT_EQ(copy.GetAt(0)->GetHandle(), 0x12u);
  EXPECT_EQ(copy.GetAt(0)->GetFlags(), 3);
  EXPECT_EQ(copy.GetAt(0)->GetOwner(), &copy);
  // The copied data must name the copy's record. A pointer into the source would dangle once that
  // table is gone.
  EXPECT_EQ(copy.GetAt(0)->GetXdata().GetAt(0)->application, copy.GetAt(0));
  EXPECT_EQ(copy.FindRecordByHandle(0x12), copy.GetAt(0));
}

}  // namespace

namespace {

// The first record a scan from the start finds, as the table answered
// before it kept indexes.
const FcAppID* ScannedByName(const FcAppIDList& table, std::string_view name) {
  for (int i = 0; i < table.GetCount(); ++i) {
    if (table.GetAt(i)->HasName(name)) return table.GetAt(i);
  }
  return nullptr;
}

// Where two records share a handle, the one earlier in the table wins, and the index has to agree.
const FcAppID* ScannedByHandle(const FcAppIDList& table, FcHandle handle) {
  for (int i = 0; i < table.GetCount(); ++i) {
    if (table.GetAt(i)->GetHandle() == handle) return table.GetAt(i);
  }
  return nullptr;
}

// A file may name tens of thousands of applications, each used by the
// extended data of one entity: reading the table and finding each by name
// and by handle must not pass over the table each time, and every answer
// is the one a scan gives, through renames and new handles.
TEST(AppIdTest, LookupsMatchAScanWithoutPassesOverTheTable) {
  constexpr int kApplications = 2000;
  FcGraph source;
  FcAppIDList written;
  written.SetHandle(0x8);
  // The handles run from 0x100 to 0x8CF, which leaves 0x900 and 0x901 free for the changes further
  // down.
  for (int i = 0; i < kApplications; ++i) {
    FcAppID* record = written.AddNew();
    record->SetHandle(0x100 + static_cast<FcHandle>(i));
    record->SetName("APP" + std::to_string(i));
  }
  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, &source);
  written.WriteDxf(filer);
  filer.Seek(0, FcSeekOrigin::kBegin);
  FcGraph graph;
  filer.SetGraph(&graph);
  FcResBuf group0;
  ASSERT_TRUE(filer.ReadGroup(group0));
  FcAppIDList& table = Table(graph);
  ASSERT_EQ(table.ReadDxf(filer), kFcStatusOk);
  ASSERT_GE(table.GetCount(), kApplications);

  for (int i = 0; i < kApplications; ++i) {
    // Asked for in lower case and stored in upper case, so the index must ignore case as HasName
    // does.
    const FcAppID* found = table.FindByName("app" + std::to_string(i));
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->GetName(), "APP" + std::to_string(i));
    ASSERT_EQ(table.FindRecordByHandle(found->GetHandle()), found);
  }
  // One past the last name and the last handle: a miss must be answered without a pass over the
  // table too.
  EXPECT_EQ(table.FindByName("APP" + std::to_string(kApplications)), nullptr);
  EXPECT_EQ(table.FindRecordByHandle(0x100 + kApplications), nullptr);
  // A pass per look-up would visit about kApplications^2 / 2 records.
  EXPECT_LE(table.GetNameIndexWork(), 4u * kApplications);
  // Allows 16,000 steps for the 2,000 records, against about 2,000,000 if each look-up scanned.
  // The limit grows with the number of records and not with its square.
  EXPECT_LE(table.GetHandleIndexWork(), 8u * kApplications);

  // Compares the index with a scan for names and handles that are present, replaced, shared or
  // absent. It runs after each change, because the records are changed directly and not through
  // the table, and a stale index would show here.
  const auto expectScan = [&table](const char* what) {
    SCOPED_TRACE(what);
    for (const std::string name : {"APP7", "app1999", "Renamed", "RENAMED", "NEW", "ACAD", "none"}) {
      EXPECT_EQ(table.FindByName(name), ScannedByName(table, name)) << name;
    }
    for (const FcHandle handle : {FcHandle{0x107}, FcHandle{0x108}, FcHandle{0x900}, FcHandle{0x901}}) {
      EXPECT_EQ(table.FindRecordByHandle(handle), ScannedByHandle(table, handle)) << handle;
    }
  };
  table.GetAt(10)->SetName("Renamed");
  expectScan("a record in the middle renamed");
  // Now two records match "Renamed" when case is ignored, and the earlier one must still be the
  // answer.
  table.GetAt(table.GetCount() - 1)->SetName("renamed");
  expectScan("the last record renamed like one before it");
  table.GetAt(8)->SetHandle(0x900);
  expectScan("a new handle");
  table.GetAt(9)->SetHandle(0x107);
  expectScan("a handle another record holds");
  table.AddNew()->SetName("NEW");
  table.GetAt(table.GetCount() - 1)->SetHandle(0x901);
  expectScan("appended");
  // Each probe must now find nothing; an index entry left behind would point to a removed record.
  table.RemoveAll();
  expectScan("emptied");
}

}  // namespace
