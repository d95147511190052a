#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/layer.h"
#include "entities/curves/circle.h"
#include "entities/blocks/insert.h"
#include "entities/curves/spline.h"
#include "files/drawing_file.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/dwg_crc_check.h"
#include "tests/support/library_reading.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// What a saved drawing tells other readers about its splines' shapes, its
// layers' plot settings and where and in what units it lies: the
// independent library reads it from our DXF, our own reader from our DWG.

namespace {

constexpr const char* kPlotStyleNames = "ACAD_PLOTSTYLENAME";

const FcDictionary* PlotStyleNames(const FcGraph& graph) {
  return dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt(kPlotStyleNames));
}

std::string PlotStyleName(const FcGraph& graph, FcHandle handle) {
  const FcDictionary* names = PlotStyleNames(graph);
  const FcDictionaryEntry* entry = names != nullptr ? names->FindEntryByHandle(handle) : nullptr;
  return entry != nullptr ? entry->name : "-";
}

FcHandle PlotStyleHandle(const FcGraph& graph, const char* name) {
  const FcDictionary* names = PlotStyleNames(graph);
  const FcObject* placeholder = names != nullptr ? names->GetAt(name) : nullptr;
  return placeholder != nullptr ? placeholder->GetHandle() : 0;
}

// The layer's bits of the DXF table flags.
int LayerFlags(const FcLayer& layer) {
  return (layer.IsFrozen() ? 1 : 0) | (layer.IsFrozenInNewViewports() ? 2 : 0) | (layer.IsLocked() ? 4 : 0);
}

// The drawing's side of what the library script's "settings" prints.
std::string SettingsText(const FcGraph& graph) {
  std::string text;
  const FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  if (modelSpace == nullptr) return "no model space";
  for (const FcEntity* entity : modelSpace->GetEntities()) {
    if (const auto* spline = dynamic_cast<const FcSPline*>(entity)) {
      text += "SPLINE flags " + std::to_string(spline->GetFlags()) + "\n";
    }
  }
  const FcLayerList& layers = graph.GetLayerList();
  for (int i = 0; i < layers.GetCount(); ++i) {
    const FcLayer& layer = *layers.GetAt(i);
    text += "LAYER " + layer.GetName() + " lineweight " + std::to_string(layer.GetLineweight()) + " plot " +
            (layer.IsPlottable() ? "1" : "0") + " flags " + std::to_string(LayerFlags(layer)) + " style " +
            PlotStyleName(graph, layer.GetPlotStyle()) + "\n";
  }
  const FcSystemVar& vars = graph.GetSysVars();
  return text + "HEADER extents " + LibraryPoint(vars.extmin) + " " + LibraryPoint(vars.extmax) + " limits " +
         LibraryPoint(vars.limmin) + " " + LibraryPoint(vars.limmax) + " units " + std::to_string(vars.insunits) +
         " measurement " + std::to_string(vars.measurement) + "\n";
}

// A plot style name of its own beside the drawing's "Normal"; 0 when it
// could not be stored.
FcHandle AddPlotStyleName(FcGraph& graph, const char* name) {
  auto* names = dynamic_cast<FcDictionary*>(graph.GetNamedObjects().GetAt(kPlotStyleNames));
  FcObject* placeholder = graph.CreateObject("ACDBPLACEHOLDER");
  if (names == nullptr || placeholder == nullptr) {
    delete placeholder;
    return 0;
  }
  names->SetAt(name, placeholder);
  return names->GetAt(name) == placeholder ? placeholder->GetHandle() : 0;
}

struct LayerSettings {
  const char* name;
  std::int16_t lineweight;
  FcHandle plotStyle;
  bool plottable;
  bool frozenInNewViewports;
  bool locked;
};

// The plot style is set before the layer joins the drawing: a layer of
// the drawing keeps a plot style that the drawing's names hold.
void AddLayer(FcGraph& graph, const LayerSettings& settings) {
  FcLayer* layer = graph.GetLayerList().AddNew();
  graph.TakeHandle(*layer);
  layer->SetName(settings.name);
  layer->SetLineweight(settings.lineweight);
  layer->SetPlotStyle(settings.plotStyle);
  layer->SetPlottable(settings.plottable);
  layer->SetFrozenInNewViewports(settings.frozenInNewViewports);
  layer->SetLocked(settings.locked);
  layer->SetGraph(&graph);
}

FcSPline* AddControlSpline(FcGraph& graph, std::initializer_list<FcPoint2d> points) {
  auto* spline = new FcSPline;
  for (const FcPoint2d& p : points) spline->AppendControlPoint(p);
  spline->MakeUniformKnots();
  graph.AddEntity(spline, false);
  return spline;
}

// A closed fit-point spline, a closed and a periodic control-point spline
// and an open rational one, all inside a frame of lines from (-50, -60) to
// (300, 200); a block reference inside the frame too.
void AddEntities(FcGraph& graph) {
  graph.SetCurrentLayer("Walls");
  AddTestLine(graph, {-50, -60}, {300, -60});
  AddTestLine(graph, {300, -60}, {300, 200});
  AddTestLine(graph, {300, 200}, {-50, 200});
  AddTestLine(graph, {-50, 200}, {-50, -60});

  graph.SetCurrentLayer("Curves");
  auto* fitted = new FcSPline;
  for (const FcPoint2d& p : {FcPoint2d{0, 0}, FcPoint2d{40, 0}, FcPoint2d{40, 30}, FcPoint2d{0, 0}}) {
    fitted->AppendFitPoint(p);
  }
  fitted->SetClosedFitCurve();
  graph.AddEntity(fitted, false);
  AddControlSpline(graph, {{60, 0}, {60, 20}, {100, 20}, {100, 0}})->Close();
  FcSPline* periodic = AddControlSpline(graph, {{120, 0}, {140, 30}, {170, 10}, {200, 40}, {210, 0}});
  periodic->Close();
  periodic->SetClosedPeriodic();
  FcSPline* rational = AddControlSpline(graph, {{0, 100}, {30, 140}, {60, 90}, {90, 150}, {120, 110}});
  rational->SetWeight(2.5, 1);
  rational->SetWeight(0.5, 3);

  FcBlock* modelSpace = graph.GetCurrentBlock();
  FcBlock* tag = graph.GetBlockList().AddNew();
  tag->SetName("Tag");
  graph.SetCurrentBlock(tag);
  graph.SetCurrentEntitySet(&tag->GetEntities());
  graph.SetCurrentLayer("0");
  auto* ring = new FcCircle;
  ring->SetRadius(5);
  graph.AddEntity(ring, false);
  AddTestLine(graph, {-5, 0}, {5, 0});
  graph.SetCurrentBlock(modelSpace);
  graph.SetCurrentEntitySet(&modelSpace->GetEntities());
  auto* reference = new FcInsert;
  graph.AddEntity(reference, false);
  reference->SetBlockName("Tag");
  reference->SetInsertionPoint({250, 150});
}

// The release 2000 DWG header has no field for MEASUREMENT: a DWG opens
// with the default.
std::string WithoutMeasurement(std::string text) {
  const std::size_t at = text.find(" measurement ");
  if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
  return text;
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Other readers take a spline's shape from its flags, print with the
// layers' lineweights and plot styles, and place and scale the drawing by
// its header: the library audits the DXF clean and reads all of it as the
// drawing holds it, and our reader gets the same back from the DWG, whose
// every CRC holds.
TEST(SavedDrawingSettingsTest, OtherReadersSeeSplinesLayersAndHeaderAsSaved) {
  FcGraph graph;
  const FcHandle normal = PlotStyleHandle(graph, "Normal");
  ASSERT_NE(normal, 0u);
  const FcHandle bold = AddPlotStyleName(graph, "Bold");
  ASSERT_NE(bold, 0u);
  const LayerSettings layers[] = {
      {"Walls", 50, normal, true, false, false},
      {"Curves", 13, bold, true, true, false},
      {"Hidden", 211, bold, false, true, true},
      {"Defpoints", -3, normal, false, false, false},
  };
  for (const LayerSettings& layer : layers) AddLayer(graph, layer);
  AddEntities(graph);
  FcSystemVar& vars = graph.GetSysVars();
  vars.limmin = {-10, -5};
  vars.limmax = {841, 594};
  vars.insunits = 6;
  vars.measurement = 0;
  graph.Regen();

  const std::string expected =
      "SPLINE flags " + std::to_string(kSplineClosed | kSplinePlanar) + "\n" +
      "SPLINE flags " + std::to_string(kSplineClosed | kSplinePlanar) + "\n" +
      "SPLINE flags " + std::to_string(kSplineClosed | kSplinePeriodic | kSplinePlanar) + "\n" +
      "SPLINE flags " + std::to_string(kSplineRational | kSplinePlanar) + "\n" +
      "LAYER 0 lineweight -3 plot 1 flags 0 style Normal\n"
      "LAYER Walls lineweight 50 plot 1 flags 0 style Normal\n"
      "LAYER Curves lineweight 13 plot 1 flags 2 style Bold\n"
      "LAYER Hidden lineweight 211 plot 0 flags 6 style Bold\n"
      "LAYER Defpoints lineweight -3 plot 0 flags 0 style Normal\n"
      "HEADER extents -50,-60 300,200 limits -10,-5 841,594 units 6 measurement 0\n";
  const std::string entities = "*Model_Space:LINE,LINE,LINE,LINE,SPLINE,SPLINE,SPLINE,SPLINE,INSERT Tag:CIRCLE,LINE\n";
  ASSERT_EQ(DrawingEntities(graph), entities);

  TempDir saved;
  const std::string dxf = saved.path() + "settings.dxf";
  ASSERT_EQ(SaveDrawing(graph, dxf, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  FcGraph readBack;
  ASSERT_EQ(OpenDrawing(readBack, dxf, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(SettingsText(readBack), expected);
  EXPECT_EQ(AuditErrors(dxf), "");
  EXPECT_EQ(LibraryEntities(dxf), entities);
  const CommandResult read = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' settings '" + dxf + "'");
  EXPECT_EQ(read.status, 0) << read.output;
  EXPECT_EQ(read.output, expected);

  const std::string dwg = saved.path() + "settings.dwg";
  ASSERT_EQ(SaveDrawing(graph, dwg, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  EXPECT_EQ(DwgCrcFaults(FileBytes(dwg)), std::vector<std::string>{});
  FcGraph reopened;
  ASSERT_EQ(OpenDrawing(reopened, dwg, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(DrawingEntities(reopened), entities);
  EXPECT_EQ(WithoutMeasurement(SettingsText(reopened)), WithoutMeasurement(expected));
}

}  // namespace
