#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "database/graph.h"
#include "database/undo_items.h"
#include "database/undo_list.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "files/drawing_file.h"
#include "files/dxf_file_writer.h"
#include "files/graph_insert.h"
#include "platform/temp_files.h"

// Undo and Redo of a paste read the whole drawing from its snapshot each
// time, in place of every block and record it held: round after round, the
// heap must stay where the first round left it.

namespace {

constexpr int kRounds = 20;

double HeapMegabytes() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

void AddLine(FcGraph& graph, double x) {
  auto* line = new FcLine;
  line->SetStartPoint({x, 0});
  line->SetEndPoint({x + 1, x});
  graph.AddEntity(line, false);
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
  auto* insert = new FcInsert;
  insert->SetBlockRecord(block);
  graph.AddEntity(insert, false);
  auto created = std::make_unique<FcEntSetsUndoItem>();
  created->Record(kUndoCreated, insert);
  AddUndoItem(graph, created.release());
  list.EndGroup();
}

void Round(FcUndoList& list) {
  list.UndoStep();
  list.RedoStep();
}

void UndoAndRedoOfAPaste(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    FcGraph graph;
    OpenLines(graph, count);
    const double drawing = HeapMegabytes();
    Paste(graph);
    FcUndoList& list = graph.GetUndoList();
    Round(list);
    const double first = HeapMegabytes();
    for (int round = 1; round < kRounds; ++round) Round(list);
    const double last = HeapMegabytes();
    state.counters["heap_drawing_MB"] = drawing;
    state.counters["heap_after_1_round_MB"] = first;
    state.counters["heap_after_20_rounds_MB"] = last;
    state.counters["growth_percent"] = 100.0 * (last - first) / first;
  }
}
BENCHMARK(UndoAndRedoOfAPaste)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
