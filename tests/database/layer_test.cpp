/*
 * These tests take a layer table through its memory rules and through both file formats: set a
 * layer up, write it to an in-memory filer, read it back and compare. The fixture holds one graph
 * whose own layer table is both the source and the target of the round trips, so a snapshot of
 * copies has to be taken before the table is read over. DXF readers start after the opening group
 * has been consumed, while DWG readers are given no seek. The last tests use free-standing tables
 * to check entity handles, removal, sorting and lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "entities/shapes/line.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"

namespace {

// Whether a layer plots is worked out from its flag and its name together. The name wins while it
// is DefPoints in some letter case, so setting the flag to true under that name still reads back
// false, and renaming the layer lets it plot again.
TEST(LayerTest, DefPointsNeverPlots) {
  FcLayer layer;
  layer.SetName("Walls");
  EXPECT_TRUE(layer.IsPlottable());
  layer.SetName("defpoints");
  EXPECT_FALSE(layer.IsPlottable());
  layer.SetPlottable(true);
  EXPECT_FALSE(layer.IsPlottable());
  layer.SetName("Walls");
  layer.SetPlottable(true);
  EXPECT_TRUE(layer.IsPlottable());
  layer.SetPlottable(false);
  EXPECT_FALSE(layer.IsPlottable());
}

// A layer written to DXF: off, frozen and locked, on a linetype the
// drawing lacks, and named DefPoints so that it carries 290 0.
TEST(LayerTest, WritesTheDxfRecord) {
  FcLayerList table;
  table.SetHandle(0x2);
  FcLayer* layer = table.AddNew();
  layer->SetHandle(0x30);
  layer->SetName("DEFPOINTS");
  layer->SetColor(5);
  layer->SetOn(false);
  layer->SetFrozen(true);
  layer->SetLocked(true);
  layer->SetFrozenInNewViewports(true);
  layer->SetLineweight(35);
  // No linetype answers to this handle, as the filer is started with no graph, so group 6 falls
  // back to Continuous instead of being left out or failing the record.
  layer->SetLinetypeHandle(0x99);
  layer->SetPlotStyle(0xF);
  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, nullptr);
  layer->WriteDxf(filer);
  // Group 70 adds up frozen 1, frozen in new viewports 2 and locked 4 to 7. Being off has no bit
  // there: it is the minus sign of the colour, so colour 5 becomes -5. Handles are written in
  // hexadecimal, so plot style 0xF becomes F.
  EXPECT_EQ(Contents(filer), Groups({{0, "LAYER"},
                                     {5, "30"},
                                     {330, "2"},
                                     {100, "AcDbSymbolTableRecord"},
                                     {100, "AcDbLayerTableRecord"},
                                     {2, "DEFPOINTS"},
                                     {70, "7"},
                                     {62, "-5"},
                                     {6, "Continuous"},
                                     {290, "0"},
                                     {370, "35"},
                                     {390, "F"}}));
}

class LayerFileTest : public testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so the tests may use the linetype
  // without a null check.
  void SetUp() override {
    dashed = graph.GetOrCreateLinetype("DASHED");
    ASSERT_NE(dashed, nullptr);
  }
  FcLayerList& Layers() { return graph.GetLayerList(); }
  FcLayer* AddLayer(const char* name) {
    FcLayer* layer = Layers().AddNew();
    graph.TakeHandle(*layer);
    layer->SetGraph(&graph);
    layer->SetName(name);
    return layer;
  }
  // Compares through the getters, so a difference that only the name causes, such as DefPoints not
  // plotting, is seen as a user of the layer would see it. The checks are not fatal, so one run
  // tells every field that differs.
  static void ExpectSameLayer(const FcLayer& a, const FcLayer& b) {
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetHandle(), b.GetHandle());
    EXPECT_EQ(a.GetColor(), b.GetColor());
    EXPECT_EQ(a.IsOn(), b.IsOn());
    EXPECT_EQ(a.IsFrozen(), b.IsFrozen());
    EXPECT_EQ(a.IsFrozenInNewViewports(), b.IsFrozenInNewViewports());
    EXPECT_EQ(a.GetLineweight(), b.GetLineweight());
    EXPECT_EQ(a.IsLocked(), b.IsLocked());
    EXPECT_EQ(a.IsPlottable(), b.IsPlottable());
    // "Continuous" is kept as 0 once read, whatever handle named it.
    EXPECT_EQ(a.GetLinetype() ? a.GetLinetype()->GetName() : "Continuous",
              b.GetLinetype() ? b.GetLinetype()->GetName() : "Continuous");
    EXPECT_EQ(a.GetPlotStyle(), b.GetPlotStyle());
  }
  // Takes copies of the layers, so that the table can be read over.
  std::vector<std::unique_ptr<FcLayer>> Snapshot() {
    std::vector<std::unique_ptr<FcLayer>> copies;
    for (int i = 0; i < Layers().GetCount(); ++i) {
      copies.push_back(std::make_unique<FcLayer>());
      copies.back()->CopyFrom(*Layers().GetAt(i));
      // The copy gets the same graph as the original, because ExpectSameLayer asks both sides for
      // their linetype and not for a bare handle.
      copies.back()->SetGraph(&graph);
    }
    return copies;
  }
  // The three layers split the settings between them: Walls is off, frozen and on a linetype of
  // its own, Doors is locked and not plotted, and defpoints keeps its defaults apart from the
  // name. Lineweights 211 and 0 are the two ends of the standard explicit widths.
  void Fill() {
    FcLayer* walls = AddLayer("Walls");
    walls->SetColor(3);
    walls->SetOn(false);
    walls->SetFrozen(true);
    walls->SetLinetype(dashed);
    walls->SetPlotStyle(0x77);
    walls->SetLineweight(211);
    FcLayer* doors = AddLayer("Doors");
    doors->SetLocked(true);
    doors->SetPlottable(false);
    doors->SetFrozenInNewViewports(true);
    doors->SetLineweight(0);
    AddLayer("defpoints");
  }

  FcGraph graph;
  FcLineType* dashed = nullptr;
};

TEST_F(LayerFileTest, DxfTableRoundTripInBothForms) {
  Fill();
  // Taken once, before the loop. The second pass writes what the first pass read, yet is still
  // held against the layers as Fill made them, so a loss in the first form cannot hide in the
  // second.
  const auto written = Snapshot();
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    FcFiler filer;
    StartMemory(filer, kind, &graph);
    ASSERT_EQ(Layers().WriteDxf(filer), kFcStatusOk);
    filer.Seek(0, FcSeekOrigin::kBegin);
    FcResBuf group;
    // Consumes the group that opens the table. ReadDxf expects to start behind it, as the
    // hand-made input of DxfTableReads does too.
    ASSERT_TRUE(filer.ReadGroup(group));
    ASSERT_EQ(Layers().ReadDxf(filer), kFcStatusOk);
    ASSERT_EQ(Layers().GetCount(), static_cast<int>(written.size()));
    for (int i = 0; i < Layers().GetCount(); ++i) {
      ExpectSameLayer(*Layers().GetAt(i), *written[static_cast<std::size_t>(i)]);
      EXPECT_EQ(Layers().GetAt(i)->GetGraph(), &graph);
    }
  }
}

TEST_F(LayerFileTest, DwgTableRoundTrip) {
  Fill();
  const FcLineType* continuous = graph.GetLinetypeList().FindByName("Continuous");
  ASSERT_NE(continuous, nullptr);
  FcFilerDwg filer;
  StartMemory(filer, FcFileKind::kDwg, &graph);
  // One byte goes in front so that no record starts at position 0.
  filer.WriteRawByte(0);
  Layers().WriteDwg(filer);
  const auto snapshot = Snapshot();
  // A layer added after writing must be gone after reading: ReadDwg replaces the table and does
  // not add to it, or the count would be one too high.
  Layers().AddNew()->SetName("NOT IN THE FILE");
  ASSERT_EQ(Layers().ReadDwg(filer), kFcStatusOk);
  ASSERT_EQ(Layers().GetCount(), static_cast<int>(snapshot.size()));
  for (int i = 0; i < Layers().GetCount(); ++i) ExpectSameLayer(*Layers().GetAt(i), *snapshot[static_cast<std::size_t>(i)]);
}

// Control objects whose counts or entries do not fit what the file holds:
// a count the record cannot hold is refused, an entry whose record the file
// lacks is passed over and counted.
TEST_F(LayerFileTest, DwgControlObjectRefusals) {
  // Writes a control object by hand so that the count and the entries can disagree: whatever count
  // says, exactly one entry handle follows.
  struct Control : FcLayerList {
    void Write(FcFilerDwg& f, std::int32_t count, FcHandle entry) {
      BeginDwgObject(f);
      f.WriteBitLong(0);
      f.WriteBitLong(count);
      // Marks where the data ends and the handle references begin, so it has to come after the
      // last data field and before the first reference.
      f.SetDataBitSize(f.GetBitsWritten());
      f.WriteHandleRef(4, 0, 0);
      f.WriteHandleRef(3, 0, 0);
      f.WriteHandleRef(2, 0, entry);
      EndDwgObject(f);
    }
  };
  const struct {
    const char* name;
    std::int32_t count;
    FcHandle entry;
    int status;
    FcSkippedRecords skipped;
  } cases[] = {{"count beyond the record", 1000000, 0x30, kFcStatusReadError, {}},
               {"negative count", -1, 0x30, kFcStatusReadError, {}},
               {"entry without a record", 1, 0x31, kFcStatusOk, {{"LAYER", 1}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcFilerDwg filer;
    StartMemory(filer, FcFileKind::kDwg, &graph);
    filer.WriteRawByte(0);
    Control control;
    control.SetHandle(0x2);
    control.Write(filer, c.count, c.entry);
    // The record for 0x30 is in the file in all three cases. The first two therefore fail through
    // their count alone, and the third because its entry names 0x31.
    FcLayer layer;
    layer.SetHandle(0x30);
    layer.SetName("A");
    layer.WriteDwg(filer);
    // The table read has the handle the control object was written under, which is how the record
    // is found.
    FcLayerList read;
    read.SetHandle(0x2);
    EXPECT_EQ(read.ReadDwg(filer), c.status);
    EXPECT_EQ(read.GetCount(), 0);
    EXPECT_EQ(filer.GetSkippedByKind(), c.skipped);
  }
}

// Tables read from DXF text: group by group, what each layer becomes, and
// what stops the table.
TEST_F(LayerFileTest, DxfTableReads) {
  auto layer = [](std::vector<std::pair<int, std::string>> groups) {
    std::vector<std::pair<int, std::string>> record = {
        {0, "LAYER"}, {5, "40"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"}};
    record.insert(record.end(), groups.begin(), groups.end());
    return record;
  };
  // When count is 0 there is no layer to look at, so color and on are not compared.
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> record;
    int status;
    int count;
    int color;
    bool on;
  };
  // A colour of -5 means colour 5 and off. Colours 0 and 300 lie outside 1 to 255 and become 7,
  // which is also the colour of a layer that gives none. A linetype that cannot be found costs the
  // layer nothing, but a layer without a name or with the xref-dependent bit 16 is dropped while
  // the table still reads as good.
  const Case cases[] = {
      {"off", layer({{2, "A"}, {62, "-5"}}), kFcStatusOk, 1, 5, false},
      {"colour 0", layer({{2, "A"}, {62, "0"}}), kFcStatusOk, 1, 7, true},
      {"colour 300", layer({{2, "A"}, {62, "300"}}), kFcStatusOk, 1, 7, true},
      {"known linetype", layer({{2, "A"}, {6, "dashed"}}), kFcStatusOk, 1, 7, true},
      {"empty name", layer({{2, ""}, {62, "1"}}), kFcStatusOk, 0, 0, true},
      {"xref-dependent", layer({{2, "X|A"}, {70, "16"}, {6, "MISSING"}}), kFcStatusOk, 0, 0, true},
      {"ByBlock", layer({{2, "A"}, {6, "ByBlock"}}), kFcStatusOk, 1, 7, true},
      {"unknown linetype", layer({{2, "A"}, {6, "MISSING"}}), kFcStatusOk, 1, 7, true},
      {"no name passed over", layer({{62, "1"}}), kFcStatusOk, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table claims a thousand million layers but holds one at most. The claim must not drive
    // the allocation, which the capacity check after the loop confirms.
    std::vector<std::pair<int, std::string>> groups = {
        {5, "2"}, {100, "AcDbSymbolTable"}, {70, "1000000000"}};
    groups.insert(groups.end(), c.record.begin(), c.record.end());
    groups.emplace_back(0, "ENDTAB");
    FcFiler filer;
    StartReading(filer, Groups(groups), FcFileKind::kAsciiDxf, &graph);
    // The same table is read again for each case, so a count of 0 after a case that left one layer
    // also shows that reading clears it.
    ASSERT_EQ(Layers().ReadDxf(filer), c.status);
    ASSERT_EQ(Layers().GetCount(), c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(Layers().GetAt(0)->GetColor(), c.color);
    EXPECT_EQ(Layers().GetAt(0)->IsOn(), c.on);
  }
  EXPECT_EQ(Layers().GetCapacity(), 16);
}

// A drawing may hold a hundred thousand layers of one entity each: a
// layer's list of handles starts small.
TEST(LayerTableTest, ALayerOfOneEntityHoldsRoomForFewHandles) {
  FcLayerList table;
  // Declared after the table, so the line is destroyed first, while the layer it points to still
  // exists.
  FcLine line;
  line.SetHandle(0x70);
  FcLayer* layer = table.AddNew();
  // Setting the layer on the entity is enough to enter its handle in the layer's list; no separate
  // AddEntityHandle call is needed.
  line.SetLayer(layer);
  EXPECT_EQ(layer->GetEntityHandles().count, 1);
  EXPECT_LE(layer->GetEntityHandles().capacity, 16);
}

TEST(LayerTableTest, ALayerWithEntitiesStays) {
  FcLayerList table;
  FcLayer* walls = table.AddNew();
  walls->SetName("Walls");
  table.AddNew()->SetName("walls");
  FcLine line;
  line.SetHandle(0x70);
  // The link is made from the other end here: adding the handle also sets the line's own layer.
  walls->AddEntityHandle(&line);
  EXPECT_EQ(line.GetLayer(), walls);
  // Removal by name is all or nothing. Only the first of the two matching layers holds an entity,
  // yet the empty one stays as well and the count remains 2.
  EXPECT_FALSE(table.RemoveByName("WALLS"));
  EXPECT_EQ(table.GetCount(), 2);
  walls->RemoveEntityHandle(&line);
  EXPECT_EQ(walls->GetEntityHandles().count, 0);
  EXPECT_TRUE(table.RemoveByName("WALLS"));
  EXPECT_EQ(table.GetCount(), 0);
}

// Purge names the layer by the name the layer itself holds; the layers
// after it are still compared with that name once the layer is gone.
TEST(LayerTableTest, RemovalByALayersOwnNameTakesEveryLayerOfTheName) {
  FcLayerList table;
  for (const char* name : {"Walls", "Doors", "walls", "Roof"}) table.AddNew()->SetName(name);
  // Indexes 0 and 2 match and are not neighbours, so the search has to go on after the first
  // removal.
  EXPECT_TRUE(table.RemoveByName(table.GetAt(0)->GetName()));
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.FindByName("walls"), nullptr);
  EXPECT_NE(table.FindByName("Doors"), nullptr);
  EXPECT_NE(table.FindByName("Roof"), nullptr);
}

TEST(LayerTableTest, RemovalAndSorting) {
  FcLayerList table;
  const char* names[] = {"b", "C", "a"};
  for (int i = 0; i < 3; ++i) {
    FcLayer* layer = table.AddNew();
    layer->SetName(names[i]);
    layer->SetHandle(0x10 + static_cast<FcHandle>(i));
  }
  // A name that no layer has counts as success; false is kept for a layer that could not be
  // removed.
  EXPECT_TRUE(table.RemoveByName("missing"));
  EXPECT_TRUE(table.RemoveByHandle(0x10));
  ASSERT_EQ(table.GetCount(), 2);
  // Removing b from b, C, a leaves a, C: the last layer moves into the gap. Indexes and order do
  // not survive a removal.
  EXPECT_EQ(table.GetAt(0)->GetName(), "a");
  table.AddNew()->SetName("_x");
  // Both bounds are inclusive, hence the count less one.
  table.SortByName(0, table.GetCount() - 1);
  // The order ignores case by comparing lower-case letters: the underscore is 0x5F, below a at
  // 0x61 but above A at 0x41, so folding to upper case would put _x last.
  EXPECT_EQ(table.GetAt(0)->GetName(), "_x");
  EXPECT_EQ(table.GetAt(1)->GetName(), "a");
  EXPECT_EQ(table.GetAt(2)->GetName(), "C");
  EXPECT_EQ(table.FindByName("c"), table.GetAt(2));
  // Returns how many layers were changed; none of the three had a plot style yet.
  EXPECT_EQ(table.SetPlotStyleWhereUnset(0x5), 3);
}

}  // namespace
