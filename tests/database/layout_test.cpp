/*
 * These tests check that layouts and plot settings survive DXF and DWG unchanged and that damaged
 * or cut records are refused. The fixture puts one layout into a dictionary, so most round trips
 * write and read the dictionary and get the layout back through the registered object factories.
 * Whole records are compared as text: either the DXF groups written, or a listing of the fields
 * made by a helper. A field added to the layout has to be added to that listing and to the helper
 * that fills it, or its loss would go unnoticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files/object_registrations.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/layout.h"
#include "tests/support/dictionary_test_support.h"
#include "tests/support/dxf_groups.h"

namespace {

// std::to_string gives six decimals, so 0.04 becomes 0.040000 and differences below about a
// millionth do not show in the comparison.
std::string ListedPoint(const FcPoint2d& p) { return std::to_string(p.x) + "," + std::to_string(p.y) + ";"; }
std::string ListedPoint(const FcViewPoint& p) { return ListedPoint(FcPoint2d{p.x, p.y}) + std::to_string(p.z) + ";"; }

// Every field of a layout as text, to compare a record read back with the
// one written.
std::string Fields(const FcLayout& l) {
  std::string text = l.pageSetupName.str() + "|" + l.printerName.str() + "|" + l.paperSizeName.str() + "|" +
                     l.plotViewName.str() + "|" + l.styleSheet.str() + "|" + l.layoutName.str() + "|";
  for (const double value : {l.leftMargin, l.bottomMargin, l.rightMargin, l.topMargin, l.paperWidth,
                             l.paperHeight, l.scaleNumerator, l.scaleDenominator, l.scaleFactor, l.elevation})
    text += std::to_string(value) + ";";
  for (const int value : {l.plotLayoutFlags, l.paperUnits, l.plotRotation, l.plotType, l.standardScaleType,
                          l.layoutFlags, l.tabOrder, l.ucsOrthoType})
    text += std::to_string(value) + ";";
  for (const FcPoint2d& p :
       {l.plotOrigin, l.windowLowerLeft, l.windowUpperRight, l.paperImageOrigin, l.limitsMin, l.limitsMax})
    text += ListedPoint(p);
  for (const FcViewPoint& p : {l.insertionBase, l.extentsMin, l.extentsMax, l.ucsOrigin, l.ucsXAxis, l.ucsYAxis})
    text += ListedPoint(p);
  // The block record's handle is listed in decimal: 0x1F appears as 31 here, though DXF writes it
  // as 1F.
  return text + std::to_string(l.blockRecord);
}

// A layout with a value of its own in every field.
void FillEveryField(FcLayout& layout) {
  layout.pageSetupName = "Setup";
  layout.printerName = "Plotter.pc3";
  layout.paperSizeName = "ISO A3";
  layout.plotViewName = "North";
  layout.styleSheet = "mono.ctb";
  layout.layoutName = "Sheet 2";
  // The four margins differ from one another, if only by a fraction, so two groups swapped in a
  // reader or writer cannot cancel out.
  layout.leftMargin = 7.5;
  layout.bottomMargin = 20.0;
  layout.rightMargin = 7.25;
  layout.topMargin = 20.5;
  layout.paperWidth = 420.0;
  layout.paperHeight = 297.0;
  layout.scaleNumerator = 2.0;
  layout.scaleDenominator = 50.0;
  // Agrees with the scale above it: 2 / 50 = 0.04.
  layout.scaleFactor = 0.04;
  layout.elevation = -3.5;
  // The default 1712 less 1024, so a reader that left the default in place would be caught.
  layout.plotLayoutFlags = 688;
  layout.paperUnits = 1;
  layout.plotRotation = 3;
  layout.plotType = 5;
  layout.standardScaleType = 16;
  // A new layout has 1 here, so 0 is the value that shows the field was really read.
  layout.layoutFlags = 0;
  layout.tabOrder = 2;
  layout.ucsOrthoType = 4;
  layout.plotOrigin = {1.5, 2.5};
  layout.windowLowerLeft = {-10.0, -20.0};
  layout.windowUpperRight = {300.0, 200.0};
  layout.paperImageOrigin = {3.0, 4.0};
  layout.limitsMin = {-1.0, -2.0};
  layout.limitsMax = {420.0, 297.0};
  layout.insertionBase = {5.0, 6.0, 0.5};
  // The extents of an empty space, as files write them.
  layout.extentsMin = {1e20, 1e20, 1e20};
  layout.extentsMax = {-1e20, -1e20, -1e20};
  layout.ucsOrigin = {11.0, 12.0, 13.0};
  // The two axes are of unit length and at right angles: 0.36 + 0.64 = 1, and the product with
  // (-1, 0, 0) is 0.
  layout.ucsXAxis = {0.0, 0.6, 0.8};
  layout.ucsYAxis = {-1.0, 0.0, 0.0};
  layout.blockRecord = 0x1F;
}

class LayoutTest : public testing::Test {
 protected:
  // The factories have to be registered before a dictionary is read, since the reader makes its
  // entries from their type. The DWG type of a layout is no fixed number but comes from the
  // graph's custom classes, so it is asked for by name.
  void SetUp() override {
    RegisterObjectFactories();
    layouts.SetHandle(0x1A);
    layout = new FcLayout;
    layout->SetHandle(0x22);
    layout->SetDwgType(graph.GetCustomClassType("LAYOUT"));
    // Entering the layout also makes the dictionary its owner and a reactor, which is why 1A
    // appears twice in the DXF record of a layout nobody gave an owner by hand. The fixture itself
    // never deletes the layout.
    layouts.SetAt("Model", layout);
  }

  FcGraph graph;
  FcDictionary layouts;
  FcLayout* layout = nullptr;
};

// Only the name and the block record are set; the other values are those of a fresh FcLayout.
TEST_F(LayoutTest, NewLayoutWritesEveryGroupWithItsDefault) {
  layout->layoutName = "Model";
  layout->blockRecord = 0x1F;
  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, &graph);
  ASSERT_EQ(layout->WriteDxf(filer), kFcStatusOk);
  // Codes 1 and 70 each occur twice and mean different fields depending on the 100 marker before
  // them: 70 is 1712 under AcDbPlotSettings and 1 under AcDbLayout. The defaults are not all zero:
  // the scale is 1 to 1, the limits reach to 12 by 9, and the axes are (1, 0, 0) and (0, 1, 0).
  const GroupList expected = {
      {0, "LAYOUT"}, {5, "22"}, {330, "1A"}, {102, "{ACAD_REACTORS"}, {330, "1A"}, {102, "}"},
      {100, "AcDbPlotSettings"}, {1, ""}, {2, ""}, {4, ""}, {6, ""}, {40, "0.0"}, {41, "0.0"},
      {42, "0.0"}, {43, "0.0"}, {44, "0.0"}, {45, "0.0"}, {46, "0.0"}, {47, "0.0"}, {48, "0.0"},
      {49, "0.0"}, {140, "0.0"}, {141, "0.0"}, {142, "1.0"}, {143, "1.0"}, {70, "1712"}, {72, "0"},
      {73, "0"}, {74, "0"}, {7, ""}, {75, "1"}, {147, "0.0"}, {148, "0.0"}, {149, "0.0"},
      {100, "AcDbLayout"}, {1, "Model"}, {70, "1"}, {71, "0"}, {10, "0.0"}, {20, "0.0"}, {11, "12.0"},
      {21, "9.0"}, {12, "0.0"}, {22, "0.0"}, {32, "0.0"}, {14, "0.0"}, {24, "0.0"}, {34, "0.0"},
      {15, "0.0"}, {25, "0.0"}, {35, "0.0"}, {146, "0.0"}, {13, "0.0"}, {23, "0.0"}, {33, "0.0"},
      {16, "1.0"}, {26, "0.0"}, {36, "0.0"}, {17, "0.0"}, {27, "1.0"}, {37, "0.0"}, {76, "0"},
      {330, "1F"}};
  EXPECT_EQ(Contents(filer), Groups(expected));
}

TEST_F(LayoutTest, EveryFieldSurvivesDxfAndDwg) {
  FillEveryField(*layout);
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    FcDictionary read;
    ASSERT_TRUE(DxfRoundTrip(layouts, kind, graph, read));
    // The cast gives null both when the key is absent and when the entry came back as another
    // type, so the assertion after it covers either failure.
    const auto* readLayout = dynamic_cast<const FcLayout*>(read.GetAt("Model"));
    ASSERT_NE(readLayout, nullptr);
    EXPECT_EQ(Fields(*readLayout), Fields(*layout));
  }

  FcFilerDwg filer;
  FcDictionary read;
  ASSERT_EQ(DwgRoundTrip(layouts, graph, filer, read), kFcStatusOk);
  const auto* readLayout = dynamic_cast<const FcLayout*>(read.GetAt("Model"));
  ASSERT_NE(readLayout, nullptr);
  EXPECT_EQ(Fields(*readLayout), Fields(*layout));

  // The damaged filer is made from the DWG just read without trouble, and the new layout has the
  // same handle and type as the one written. The damage is then the only reason left for the read
  // to fail.
  FcFilerDwg damaged;
  StartDamagedCopy(filer, damaged, &graph);
  FcLayout broken;
  broken.SetHandle(0x22);
  broken.SetDwgType(layout->GetDwgType());
  EXPECT_EQ(broken.ReadDwg(damaged), kFcStatusReadError);
}

// Groups of codes the record does not have are passed over and not
// written back.
TEST_F(LayoutTest, PlotSettingsKeepOnlyTheirOwnGroups) {
  FcPlotSettings settings;
  settings.SetHandle(0x30);
  settings.paperSizeName = "Letter";
  settings.plotRotation = 1;
  FcFiler writer;
  StartMemory(writer, FcFileKind::kAsciiDxf, &graph);
  settings.WriteDxf(writer);
  const std::string written = Contents(writer);
  const std::string marker = Groups({{100, "AcDbPlotSettings"}});
  // The foreign groups 90 and 300 go directly behind the marker, where the reader is already
  // inside the plot settings. The closing 0 group is needed because a record ends at the next 0
  // group; input that merely stops counts as an error.
  const std::string withStranger =
      written.substr(0, written.find(marker) + marker.size()) + Groups({{90, "7"}, {300, "note"}}) +
      written.substr(written.find(marker) + marker.size()) + Groups({{0, "ENDSEC"}});

  FcFiler reader;
  StartReading(reader, withStranger, FcFileKind::kAsciiDxf, &graph);
  FcPlotSettings read;
  ASSERT_EQ(ReadRecord(reader, read), kFcStatusOk);
  FcFiler rewriter;
  StartMemory(rewriter, FcFileKind::kAsciiDxf, &graph);
  read.WriteDxf(rewriter);
  // The closing group belongs to the input only, so the rewritten record is compared with the text
  // from before anything was inserted.
  EXPECT_EQ(Contents(rewriter), written);
}

// The shade plot groups of a file come back as they were; a record read
// without them gains none.
TEST_F(LayoutTest, ShadePlotGroupsComeBackOnlyWhenTheFileGaveThem) {
  const GroupList start = {{0, "PLOTSETTINGS"},
                           {5, "30"},
                           {330, "0"},
                           {100, "AcDbPlotSettings"},
                           {1, ""},
                           {2, ""},
                           {4, ""},
                           {6, ""},
                           {40, "0.0"},
                           {41, "0.0"},
                           {42, "0.0"},
                           {43, "0.0"},
                           {44, "0.0"},
                           {45, "0.0"},
                           {46, "0.0"},
                           {47, "0.0"},
                           {48, "0.0"},
                           {49, "0.0"},
                           {140, "0.0"},
                           {141, "0.0"},
                           {142, "1.0"},
                           {143, "1.0"},
                           {70, "1712"},
                           {72, "0"},
                           {73, "0"},
                           {74, "0"},
                           {7, ""},
                           {75, "1"}};
  // The record is split here because the shade plot groups stand between 75 and 147; they must
  // come back in that place for the texts to be equal.
  const GroupList end = {{147, "0.0"}, {148, "0.0"}, {149, "0.0"}};
  const GroupList shadePlot = {{76, "3"}, {77, "5"}, {78, "600"}};
  // The second pass puts in nothing. It shows that the groups are remembered as absent and not
  // written with default values.
  for (const GroupList& middle : {shadePlot, GroupList{}}) {
    SCOPED_TRACE(middle.size());
    GroupList record = start;
    record.insert(record.end(), middle.begin(), middle.end());
    record.insert(record.end(), end.begin(), end.end());
    FcFiler reader;
    StartReading(reader, Groups(record) + Groups({{0, "ENDSEC"}}), FcFileKind::kAsciiDxf, &graph);
    FcPlotSettings read;
    ASSERT_EQ(ReadRecord(reader, read), kFcStatusOk);
    FcFiler writer;
    StartMemory(writer, FcFileKind::kAsciiDxf, &graph);
    read.WriteDxf(writer);
    EXPECT_EQ(Contents(writer), Groups(record));
  }
}

TEST_F(LayoutTest, MalformedDxfRecordsFail) {
  struct Case {
    const char* name;
    GroupList groups;
  };
  // The lists start behind the 0 group that names the record, as ReadDxf does. The first case has
  // a proper end but meets AcDbLayout where the plot settings should start, the second has another
  // marker in place of AcDbLayout, and the third has both markers but no 0 group to close it. All
  // three give the same status.
  const Case cases[] = {
      {"no plot-settings marker", {{5, "22"}, {100, "AcDbLayout"}, {1, "Model"}, {0, "ENDSEC"}}},
      {"no layout marker", {{5, "22"}, {100, "AcDbPlotSettings"}, {70, "0"}, {100, "AcDbOther"}}},
      {"input ends", {{5, "22"}, {100, "AcDbPlotSettings"}, {100, "AcDbLayout"}, {1, "Model"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcFiler filer;
    StartReading(filer, Groups(c.groups), FcFileKind::kAsciiDxf, &graph);
    // A fresh layout for each case, so nothing left from a failed read reaches the next.
    FcLayout read;
    EXPECT_EQ(read.ReadDxf(filer), kFcStatusEnd);
  }
}

}  // namespace
