#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "database/block.h"
#include "database/dictionary.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/retired_records.h"
#include "database/text_style.h"
#include "database/undo_block_item.h"
#include "database/undo_items.h"
#include "database/undo_list.h"
#include "database/undo_setting_items.h"
#include "database/undo_table_items.h"
#include "display/display_surface.h"
#include "display/list_blocks.h"
#include "entities/blocks/insert.h"
#include "entities/blocks/raster_image.h"
#include "entities/blocks/undo_image_items.h"
#include "entities/shapes/line.h"
#include "files/drawing_file.h"
#include "files/dxf_file_writer.h"
#include "files/graph_insert.h"
#include "platform/temp_files.h"
#include "tests/support/raster_device.h"

// Undo and Redo of a paste read the whole drawing from its snapshot each
// time, in place of every block and record it held: round after round, the
// heap must stay where the first round left it, alone or after any of the
// steps a day's work takes before a paste. The whole day runs on a drawing
// shown as a window shows it, drawn after every step, Undo and Redo.

namespace {

constexpr int kRounds = 20;

double HeapMegabytes() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

FcLine* AddLine(FcGraph& graph, double x) {
  auto* line = new FcLine;
  line->SetStartPoint({x, 0});
  line->SetEndPoint({x + 1, x});
  graph.AddEntity(line, false);
  return line;
}

// The drawing as a user has it, opened from its file: each undo reads the
// drawing from a file as well, so that every state weighs the same.
void OpenLines(FcGraph& graph, int count) {
  FcGraph drawn;
  for (int i = 0; i < count; ++i) AddLine(drawn, i);
  const std::string path = CreateTempFile("kovra_bench");
  std::uint8_t skipped = 0;
  if (WriteDxfFile(drawn, path, FcFileKind::kAsciiDxf, false) == FcDxfWriteResult::kDone)
    OpenDrawing(graph, path, false, &skipped);
  RemoveTempFile(path);
}

// A reference to the block, and the undo item of its creation.
void AddReference(FcGraph& graph, FcBlock* block) {
  auto* insert = new FcInsert;
  insert->SetBlockRecord(block);
  graph.AddEntity(insert, false);
  auto created = std::make_unique<FcEntSetsUndoItem>();
  created->Record(kUndoCreated, insert);
  AddUndoItem(graph, created.release());
}

// As the Paste command records it: one step of the whole-drawing snapshot,
// the pasted drawing's block and the reference to it.
void Paste(FcGraph& graph) {
  std::unique_ptr<FcGraph> pasted = NewDrawingToInsert(graph);
  AddLine(*pasted, 0);
  FcUndoList& list = graph.GetUndoList();
  list.BeginGroup("Paste");
  auto snapshot = std::make_unique<FcCombGraphUndoItem>();
  if (!snapshot->Backup(graph)) return;
  FcBlock* block = InsertDrawing(graph, *pasted);
  AddUndoItem(graph, snapshot.release());
  AddReference(graph, block);
  list.EndGroup();
}

// Steps in effect.
int Depth(const FcUndoList& list) {
  int depth = 0;
  for (const FcUndoItem* item = list.GetCurrent(); item != nullptr; item = item->GetPrevious()) ++depth;
  return depth;
}

// Each step below is recorded as its command records it.

// Block, taking a new line out of the current space.
void MakeBlock(FcGraph& graph) {
  FcLine* line = AddLine(graph, -10);
  FcEntitySets selected(kFcPreviousSelectionGrowth);
  selected.Add(line);
  FcBlock* block = graph.GetBlockList().AddNew();
  auto item = std::make_unique<FcBlockUndoItm>();
  item->RecordEntities(selected);
  graph.RemoveEntities({line});
  block->AddEntity(line);
  if (FcLayer* layer = line->GetLayer()) layer->AddEntityHandle(line);
  block->SetName("BOX");
  item->Capture(*block);
  item->SetName("Block");
  AddUndoItem(graph, item.release());
}

// UCS, moving the origin.
void MoveUcs(FcGraph& graph) {
  auto item = std::make_unique<FcUCSUndoItem>();
  item->Capture(graph);
  AddUndoItem(graph, item.release());
  graph.PushPreviousUcs();
  graph.MoveUcsOrigin(10, 20);
}

// DrawOrder, giving model space a draw order.
void ChangeDrawOrder(FcGraph& graph) {
  auto item = std::make_unique<FcDrawOrderUndoItem>();
  item->Capture(graph);
  item->SetName("DrawOrder");
  AddUndoItem(graph, item.release());
  graph.AddToDrawOrder(graph.GetCurrentEntitySet()->GetAt(0)->GetHandle(), true);
}

// ImageAttach of a new picture: the definitions from before, then the
// image.
void AttachImage(FcGraph& graph) {
  if (graph.GetNamedObjects().GetAt(kImageDictionaryName) == nullptr)
    graph.AddNamedObject(kImageDictionaryName, new FcDictionary);
  auto group = std::make_unique<FcGroupUndo>();
  auto before = std::make_unique<FcImgDefUndoItem>();
  before->Capture(graph);
  group->AddChild(before.release());
  auto* definition = new FcRasterImageDef;
  definition->SetFilePath("site.bmp");
  graph.TakeHandle(*definition);
  static_cast<FcDictionary*>(graph.GetNamedObjects().GetAt(kImageDictionaryName))->SetAt("site", definition);
  auto* image = dynamic_cast<FcRasterImage*>(graph.CreateObject("IMAGE"));
  image->SetImageDef(definition);
  image->SetVectors({1, 0}, {0, 1});
  graph.AddEntity(image, false);
  image->AttachImageDef(graph);
  auto created = std::make_unique<FcEntSetsUndoItem>();
  created->Record(kUndoCreated, image);
  group->AddChild(created.release());
  group->SetName("ImageAttach");
  AddUndoItem(graph, group.release());
}

// -Linetype, creating one.
void MakeLinetype(FcGraph& graph) {
  auto linetype = std::make_unique<FcLineType>();
  linetype->SetName("DOTS");
  linetype->SetPattern("A,0,-0.25");
  graph.TakeHandle(*linetype);
  auto item = std::make_unique<FcAddLinetypeUndoItem>();
  item->Capture(*linetype);
  graph.GetLinetypeList().Add(std::move(linetype));
  AddUndoItem(graph, item.release());
}

// Layer, making one: the linetypes and the layers from before.
void MakeLayer(FcGraph& graph) {
  auto group = std::make_unique<FcGroupUndo>();
  group->SetName("Layer");
  auto linetypes = std::make_unique<FcLTypeUndoItem>();
  auto layers = std::make_unique<FcLayerUndoItem>();
  linetypes->Capture(graph);
  layers->Capture(graph);
  group->AddChild(linetypes.release());
  group->AddChild(layers.release());
  graph.FindOrCreateLayer("Walls");
  AddUndoItem(graph, group.release());
}

// Style, making one.
void MakeTextStyle(FcGraph& graph) {
  auto item = std::make_unique<FcStyleUndoItm>();
  item->Capture(graph);
  if (FcTextStyle* style = graph.NewTextStyle()) style->SetName("Titles");
  AddUndoItem(graph, item.release());
}

// DimStyle, making one.
void MakeDimStyle(FcGraph& graph) {
  auto item = std::make_unique<FcDimStyleUndoItem>();
  item->Capture(graph);
  item->SetName("DimStyle");
  graph.NewDimStyle("Plans");
  AddUndoItem(graph, item.release());
}

// Insert of a drawing file: the merge, then the reference, each a step.
void InsertADrawing(FcGraph& graph) {
  std::unique_ptr<FcGraph> inserted = NewDrawingToInsert(graph);
  AddLine(*inserted, 0);
  auto merge = std::make_unique<FcCombGraphUndoItem>();
  if (!merge->Backup(graph)) return;
  AddUndoItem(graph, merge.release());
  AddReference(graph, InsertDrawing(graph, *inserted));
}

// The drawing on a headless raster device, whole in its view, and drawn.
void Show(FcGraph& graph) {
  FcDisplaySurface& surface = *graph.GetDisplaySurface();
  surface.SetDevice(std::make_unique<RasterDevice>());
  surface.SetDeviceSize(800, 600);
  surface.ZoomExtents();
  graph.Regen();
}

// Draws the drawing as its window does after each step, if it is shown.
void Paint(FcGraph& graph) {
  if (graph.GetDisplaySurface()->GetDevice() != nullptr) graph.Redraw();
}

// Undo of every step in effect, then Redo of them all.
void Round(FcGraph& graph, int depth) {
  FcUndoList& list = graph.GetUndoList();
  for (int i = 0; i < depth; ++i) {
    list.UndoStep();
    Paint(graph);
  }
  for (int i = 0; i < depth; ++i) {
    list.RedoStep();
    Paint(graph);
  }
}

// The display list's blocks in use.
double ListBlockMegabytes() {
  const ListBlockFigures figures = GetListBlockFigures();
  return static_cast<double>((figures.blocks - figures.spareBlocks) * ListBlockBytes()) / 1e6;
}

// The steps, then rounds of Undo of everything and Redo of everything:
// the heap and the records whole-drawing undo retired and still keeps,
// after the first round and after the last.
template <typename Steps>
void UndoAndRedo(benchmark::State& state, Steps steps, bool shown = false) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    FcGraph graph;
    OpenLines(graph, count);
    const FcCurrentGraphScope current(graph);
    if (shown) Show(graph);
    const double drawing = HeapMegabytes();
    steps(graph);
    const int depth = Depth(graph.GetUndoList());
    Round(graph, depth);
    const double first = HeapMegabytes();
    const double firstList = ListBlockMegabytes();
    const std::size_t retired = RetiredRecordCount(graph);
    for (int round = 1; round < kRounds; ++round) Round(graph, depth);
    const double last = HeapMegabytes();
    state.counters["heap_drawing_MB"] = drawing;
    state.counters["heap_after_1_round_MB"] = first;
    state.counters["heap_after_20_rounds_MB"] = last;
    state.counters["growth_percent"] = 100.0 * (last - first) / first;
    state.counters["retired_after_1_round"] = static_cast<double>(retired);
    state.counters["retired_after_20_rounds"] = static_cast<double>(RetiredRecordCount(graph));
    if (!shown) continue;
    state.counters["list_blocks_after_1_round_MB"] = firstList;
    state.counters["list_blocks_after_20_rounds_MB"] = ListBlockMegabytes();
  }
}

void UndoAndRedoOfAPaste(benchmark::State& state) { UndoAndRedo(state, Paste); }
BENCHMARK(UndoAndRedoOfAPaste)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

// A day's steps, each before a paste of its own.
struct StepBeforeAPaste {
  const char* name;
  void (*step)(FcGraph&);
};
constexpr StepBeforeAPaste kSteps[] = {
    {"block", MakeBlock},
    {"ucs", MoveUcs},
    {"draw_order", ChangeDrawOrder},
    {"image_attach", AttachImage},
    {"linetype_made", MakeLinetype},
    {"layer", MakeLayer},
    {"text_style", MakeTextStyle},
    {"dimension_style", MakeDimStyle},
    {"drawing_inserted", InsertADrawing},
};

// The whole day: each of its steps before a paste of its own, on a drawing
// drawn after each.
void UndoAndRedoOfADay(benchmark::State& state) {
  UndoAndRedo(
      state,
      [](FcGraph& graph) {
        for (const StepBeforeAPaste& each : kSteps) {
          each.step(graph);
          Paint(graph);
          Paste(graph);
          Paint(graph);
        }
      },
      true);
}
BENCHMARK(UndoAndRedoOfADay)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

const bool kStepsRegistered = [] {
  for (const StepBeforeAPaste& each : kSteps) {
    const std::string name = std::string("UndoAndRedoOfAStepAndAPaste/") + each.name;
    benchmark::RegisterBenchmark(name.c_str(),
                                 [step = each.step](benchmark::State& state) {
                                   UndoAndRedo(state, [step](FcGraph& graph) {
                                     step(graph);
                                     Paste(graph);
                                   });
                                 })
        ->Arg(100000)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  return true;
}();

}  // namespace
