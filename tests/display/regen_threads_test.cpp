#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/text_style.h"
#include "display/display_chords.h"
#include "display/display_dashed_line.h"
#include "display/display_outlines.h"
#include "display/display_surface.h"
#include "display/handle_slot_index.h"
#include "display/list_blocks.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/dimensions/dimension.h"
#include "entities/hatch/hatch.h"
#include "entities/blocks/insert.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/spline.h"
#include "entities/text/text.h"
#include "database/sort_ents_table.h"
#include "export/pdf_export.h"
#include "files/drawing_file.h"
#include "platform/recording_frame_link.h"
#include "tests/support/annotation_entities.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/drawing_file_support.h"

namespace {

// Appended by hand into one text per group: the corpus lists run to
// millions of numbers, and temporaries would cost more than the regen.
void AppendNumber(std::string& text, double value) {
  char digits[32];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendPoint(std::string& text, const FcPoint2d& point) {
  text += ' ';
  AppendNumber(text, point.x);
  text += ',';
  AppendNumber(text, point.y);
}

void AppendCounts(std::string& text, char mark, const std::vector<std::int32_t>& counts) {
  for (const std::int32_t count : counts) {
    text += ' ';
    text += mark;
    text += std::to_string(count);
  }
}

void AppendPointsOf(std::string& text, const FcDsEntity& primitive) {
  if (const auto* line = dynamic_cast<const FcDsLine*>(&primitive)) {
    AppendPoint(text, line->first);
    AppendPoint(text, line->second);
  } else if (const auto* point = dynamic_cast<const FcDsPoint*>(&primitive)) {
    AppendPoint(text, point->point);
  } else if (const auto* ray = dynamic_cast<const FcDsRayLine*>(&primitive)) {
    AppendPoint(text, ray->first);
    AppendPoint(text, ray->second);
  } else if (const auto* list = dynamic_cast<const FcDsPointList*>(&primitive)) {
    for (const FcPoint2d& p : list->GetPoints()) AppendPoint(text, p);
  } else if (const auto* chords = dynamic_cast<const FcDsChords*>(&primitive)) {
    for (const FcPoint2d& p : chords->GetPoints()) AppendPoint(text, p);
  }
  if (const auto* strokes = dynamic_cast<const FcDsStrokes*>(&primitive)) AppendCounts(text, 's', strokes->GetStrokeCounts());
  if (const auto* rings = dynamic_cast<const FcDsPolyPolygon*>(&primitive)) AppendCounts(text, 'r', rings->GetRingCounts());
  // Placed glyphs and dashed lines are listed by the points they draw.
  if (const auto* outlines = dynamic_cast<const FcDsPlacedOutlines*>(&primitive)) {
    outlines->ForEachPart([&](const FcDsEntity& part) { AppendPointsOf(text, part); });
  }
  if (const auto* dashed = dynamic_cast<const FcDsDashedLine*>(&primitive)) {
    dashed->ForEachPart([&](const FcDsEntity& part) { AppendPointsOf(text, part); });
  }
}

// One line per group: its handle, sort key and visibility, then each
// primitive's kind, tags, colour, visibility, extents and points.
std::vector<std::string> DisplayListOf(FcDisplaySurface& surface) {
  std::vector<std::string> list;
  list.reserve(surface.GetGroupCount());
  for (int i = 0; i < surface.GetGroupCount(); ++i) {
    FcDsGroupEnts& group = *surface.GetGroup(i);
    std::string text = std::to_string(group.entityHandle) + " key " + std::to_string(surface.SortKeyOfGroup(group)) +
                       (group.visible ? " shown" : " hidden");
    for (int j = 0; j < group.GetCount(); ++j) {
      FcDsEntity& primitive = *group.GetPrimitive(j);
      FcPoint2d min;
      FcPoint2d max;
      primitive.GetExtents(min, max);
      text += "\n  ";
      text += typeid(primitive).name();
      text += ' ';
      text += std::to_string(primitive.entityHandle);
      text += '/';
      text += std::to_string(primitive.partTag);
      text += " cell ";
      text += std::to_string(primitive.insertCell);
      text += " colour ";
      text += std::to_string(primitive.colorIndex);
      text += '/';
      text += std::to_string(primitive.trueColor);
      if (!primitive.visible) text += " invisible";
      text += " box";
      AppendPoint(text, min);
      AppendPoint(text, max);
      AppendPointsOf(text, primitive);
    }
    list.push_back(std::move(text));
  }
  return list;
}

// The first group that differs, or "" when the lists are the same.
std::string FirstDifferentGroup(const std::vector<std::string>& one, const std::vector<std::string>& several) {
  for (std::size_t i = 0; i < std::min(one.size(), several.size()); ++i) {
    if (one[i] != several[i]) return "group " + std::to_string(i) + ":\n" + one[i] + "\nbecame\n" + several[i];
  }
  if (one.size() != several.size()) {
    return std::to_string(one.size()) + " groups became " + std::to_string(several.size());
  }
  return "";
}

// The screen list (the drawing's own surface, without a device) and an
// export's list (a device that draws curves itself), each regenerated on
// the given number of threads.
struct RegenLists {
  std::vector<std::string> screen;
  std::vector<std::string> output;
};

// Called with each drawing and its count of threads right after the
// drawing's own regen, for what a case checks of the drawing besides the
// lists.
using AfterRegen = std::function<void(FcGraph& graph, int threads)>;

RegenLists RegenOn(FcGraph& graph, int threads, const AfterRegen& afterRegen = nullptr) {
  RegenLists lists;
  FcDisplaySurface& screen = *graph.GetDisplaySurface();
  screen.regenThreads = threads;
  graph.Regen();
  if (afterRegen) afterRegen(graph, threads);
  lists.screen = DisplayListOf(screen);
  FcDisplaySurface output(&graph);
  output.SetDevice(std::make_unique<FcPDFExportDevice>());
  output.SetDeviceSize(2000, 1500);
  output.ZoomWindow({-50, -50}, {1100, 900});
  output.regenThreads = threads;
  graph.GetView()->RegenToSurface(output);
  lists.output = DisplayListOf(output);
  return lists;
}

// Each count of threads regenerates a drawing of its own, made afresh:
// drawing a justified text settles its insertion point and an aligned one
// its height, so a second regen of the same drawing may differ in the last
// bit from the first.
using DrawingMaker = std::function<bool(FcGraph& graph)>;

void ExpectSameListsOnThreads(const DrawingMaker& make, const AfterRegen& afterRegen = nullptr) {
  FcGraph first;
  if (!make(first)) return;
  const RegenLists one = RegenOn(first, 1, afterRegen);
  for (const int threads : {2, 5}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    FcGraph graph;
    ASSERT_TRUE(make(graph));
    const RegenLists several = RegenOn(graph, threads, afterRegen);
    EXPECT_EQ(FirstDifferentGroup(one.screen, several.screen), "");
    EXPECT_EQ(FirstDifferentGroup(one.output, several.output), "");
  }
}

FcHatch* AddSquareHatch(FcGraph& graph, double x, double y, bool solid, double spacing = 0.5) {
  auto* hatch = new FcHatch;
  auto loop = std::make_unique<FcPLineEdge>();
  loop->AddVertex({x, y}, 0);
  loop->AddVertex({x + 4, y}, 0);
  loop->AddVertex({x + 4, y + 3}, 0);
  loop->AddVertex({x, y + 3}, 0);
  loop->SetClosed(true);
  hatch->GetLoops().Append(std::move(loop));
  if (solid) {
    hatch->SetSolid(true);
  } else {
    FcHPLine family;
    family.angle = 0.7;
    // Lines spacing apart, each pattern shifted 0.2 along the lines.
    const FcPoint2d along{std::cos(family.angle), std::sin(family.angle)};
    family.offset = {0.2 * along.x - spacing * along.y, 0.2 * along.y + spacing * along.x};
    hatch->GetPattern().AddLine(family);
  }
  graph.AddEntity(hatch, false);
  return hatch;
}

FcText* AddCellText(FcGraph& graph, FcTextStyle* style, const std::string& contents, const FcPoint2d& at) {
  auto* text = new FcText;
  text->SetStyle(style);
  text->SetText(contents);
  text->SetInsertionPoint(at);
  text->SetHeight(1.5);
  graph.AddEntity(text, false);
  return text;
}

// Every kind in model space and in the block "Door" (FillTestDrawing),
// then cells of the kinds a large drawing is made of: lines, circles,
// arcs, polylines with a bulge, texts in a stroke font and in a TrueType
// face, hatches, dimensions, a paragraph, and references to a block that
// holds a reference to "Door". Some cells lie on a layer that is off, some
// on a frozen one.
void FillMixedCells(FcGraph& graph, int cells) {
  FillTestDrawing(graph);
  FcTextStyle* simplex = graph.FindOrCreateTextStyle("Simplex");
  graph.TakeHandle(*simplex);
  simplex->SetFontFile("simplex.shx");
  FcTextStyle* sans = graph.FindOrCreateTextStyle("Sans");
  graph.TakeHandle(*sans);
  sans->SetTrueTypeFace("DejaVu Sans");
  graph.FindOrCreateLayer("Off")->SetOn(false);
  graph.FindOrCreateLayer("Frozen")->SetFrozen(true);

  FcBlock* modelSpace = graph.GetCurrentBlock();
  FcBlock* outer = graph.GetBlockList().AddNew();
  outer->SetName("Outer");
  graph.SetCurrentBlock(outer);
  graph.SetCurrentEntitySet(&outer->GetEntities());
  AddTestLine(graph, {0, 0}, {3, 3});
  AddCellText(graph, simplex, "in block", {0, 4});
  // A reference finds its block by name in its drawing, so it joins the
  // drawing first.
  auto* door = new FcInsert;
  graph.AddEntity(door, false);
  door->SetBlockName("Door");
  door->SetInsertionPoint({1, 1});
  door->SetXScale(0.25);
  graph.SetCurrentBlock(modelSpace);
  graph.SetCurrentEntitySet(&modelSpace->GetEntities());

  const char* layers[] = {"0", "Walls", "Edges", "Off", "0", "Frozen", "Walls"};
  for (int i = 0; i < cells; ++i) {
    const double x = (i % 40) * 25.0;
    const double y = (i / 40) * 25.0;
    graph.SetCurrentLayer(layers[i % 7]);
    AddTestLine(graph, {x, y}, {x + 5, y + 1});
    auto* circle = new FcCircle;
    circle->SetCenter({x + 8, y + 2});
    circle->SetRadius(1.5 + i % 3);
    graph.AddEntity(circle, false);
    auto* arc = new FcArc;
    arc->SetCenter({x + 12, y + 2});
    arc->SetRadius(1);
    arc->SetStartAngle(0.5);
    arc->SetEndAngle(2.5 + i % 4);
    graph.AddEntity(arc, false);
    auto* polyline = new FcPolyline;
    for (int v = 0; v < 5; ++v) polyline->AppendVertex({x + v, y + 6 + (v % 2)}, 0, 0, v == 2 ? 0.5 : 0);
    graph.AddEntity(polyline, false);
    AddCellText(graph, i % 2 == 0 ? simplex : sans, "cell %%u" + std::to_string(i), {x, y + 10});
    if (i % 5 == 0) AddSquareHatch(graph, x + 15, y + 8, i % 10 == 0);
    if (i % 6 == 0) AddAlignedDimension(graph, {x, y + 13}, {x + 6, y + 13}, {x, y + 15});
    if (i % 9 == 0) AddParagraph(graph, "two \\Pline paragraph", {x + 18, y + 20}, simplex);
    if (i % 10 == 0) {
      auto* reference = new FcInsert;
      graph.AddEntity(reference, false);
      reference->SetBlockName(i % 20 == 0 ? "Outer" : "Door");
      reference->SetInsertionPoint({x + 15, y + 15});
    }
  }
  graph.SetCurrentLayer("0");
}

TEST(RegenThreadsTest, SeveralThreadsBuildTheListOfAMixedDrawingAsOneDoes) {
  FcGraph graph;
  FillMixedCells(graph, 300);
  const std::vector<std::string> screen = RegenOn(graph, 1).screen;
  EXPECT_GT(screen.size(), 1000u);
  EXPECT_TRUE(std::any_of(screen.begin(), screen.end(),
                          [](const std::string& group) { return group.find(" hidden") != std::string::npos; }));
  ExpectSameListsOnThreads([](FcGraph& made) {
    FillMixedCells(made, 300);
    return true;
  });
}

// Records which thread printed each line.
class ThreadRecordingLink : public RecordingFrameLink {
 public:
  void CommandHistoryLine(const std::string& text) override {
    printers.push_back(std::this_thread::get_id());
    RecordingFrameLink::CommandHistoryLine(text);
  }
  std::vector<std::thread::id> printers;
};

// A hatch too dense to draw says so on the command line. Drawn on a worker
// its line must still come from the regen's own thread (a worker that
// waited for the window thread could wait for ever), as often as on one
// thread.
TEST(RegenThreadsTest, LinesPrintedByWorkersComeFromTheRegensThread) {
  std::vector<std::string> linesOnOne;
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    ThreadRecordingLink link;
    SetFrameLink(&link);
    {
      FcGraph graph;
      FillMixedCells(graph, 40);
      for (int i = 0; i < 3; ++i) AddSquareHatch(graph, 300.0 * i, -20, false, 2e-6);
      graph.GetDisplaySurface()->regenThreads = threads;
      link.Clear();
      link.printers.clear();
      graph.Regen();
    }
    SetFrameLink(nullptr);
    const std::vector<std::string> lines = link.HistoryLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kHatchTooDenseMessage), 3);
    for (const std::thread::id printer : link.printers) EXPECT_EQ(printer, std::this_thread::get_id());
    if (threads == 1) linesOnOne = lines;
    EXPECT_EQ(lines, linesOnOne);
  }
}

TEST(RegenThreadsTest, SeveralThreadsKeepTheDrawOrderTable) {
  ExpectSameListsOnThreads([](FcGraph& graph) {
    FillMixedCells(graph, 60);
    const FcEntitySets& entities = graph.GetCurrentBlock()->GetEntities();
    graph.AddToDrawOrder(entities.GetAt(0)->GetHandle(), true);
    FcSortEntsTable& order = *graph.GetCurrentBlock()->GetSortEntsTable();
    for (int i = 1; i < entities.GetCount(); ++i) order.AddHandle(entities.GetAt(i)->GetHandle());
    // Every seventh entity from the end is brought to the front, so that
    // the table's order is far from the handles'.
    for (int i = entities.GetCount() - 1; i > 0; i -= 7) order.MoveEntityBefore(entities.GetAt(i)->GetHandle(), 0);
    return true;
  });
}

// The names of the blocks of the dimensions a regen draws, in set order.
std::vector<std::string> DimensionBlockNames(FcGraph& graph) {
  std::vector<std::string> names;
  for (const FcEntity* entity : graph.GetCurrentBlock()->GetEntities()) {
    if (dynamic_cast<const FcDimension*>(entity) == nullptr || entity->GetLayer()->IsFrozen()) continue;
    const FcBlock* block = entity->GetReferencedBlock();
    names.push_back(block != nullptr ? block->GetName() : "no block");
  }
  return names;
}

// Dimensions whose blocks are there draw on the workers beside the rest;
// one without its block makes it when it draws, which changes the drawing,
// so it draws first on the regen's own thread, in set order: the blocks
// are numbered as on one thread, and the lists match.
TEST(RegenThreadsTest, DimensionsThatMakeTheirBlocksDoSoInSetOrder) {
  const DrawingMaker make = [](FcGraph& graph) {
    FillMixedCells(graph, 40);
    for (int i = 0; i < 1000; ++i) {
      const double x = (i % 60) * 10.0;
      const double y = 1000.0 + (i / 60) * 10.0;
      AddTestLine(graph, {x, y}, {x + 5, y});
      FcDimAligned* dimension = AddAlignedDimension(graph, {x, y + 1}, {x + 4 + i % 5, y + 1}, {x, y + 3});
      // As read from a file whose dimension names no block.
      if (i % 3 == 0) dimension->BindBlock(nullptr);
    }
    return true;
  };
  std::vector<std::string> namesOnOne;
  ExpectSameListsOnThreads(make, [&namesOnOne](FcGraph& graph, int threads) {
    const std::vector<std::string> names = DimensionBlockNames(graph);
    EXPECT_EQ(std::count(names.begin(), names.end(), "no block"), 0);
    if (threads == 1) namesOnOne = names;
    EXPECT_EQ(names, namesOnOne);
  });
}

// A regen sizes the list and the handle indexes it fills from the entities
// it draws, on one thread or several, the dimensions that make their
// blocks drawn first on the regen's own thread among them: no index grows
// on the way, each growth moving every handle it holds.
TEST(RegenThreadsTest, NoHandleIndexGrowsWhileTheListIsBuilt) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    FcGraph graph;
    FillMixedCells(graph, 300);
    for (int i = 0; i < 3000; ++i) {
      const double x = (i % 60) * 10.0;
      const double y = 1000.0 + (i / 60) * 10.0;
      FcDimAligned* dimension = AddAlignedDimension(graph, {x, y + 1}, {x + 4 + i % 5, y + 1}, {x, y + 3});
      if (i % 3 == 0) dimension->BindBlock(nullptr);
    }
    graph.GetDisplaySurface()->regenThreads = threads;
    for (int pass = 0; pass < 2; ++pass) {
      const std::size_t before = HandleSlotIndex::Growths();
      graph.Regen();
      EXPECT_EQ(HandleSlotIndex::Growths() - before, 0u) << "regen " << pass + 1;
    }
  }
}

// A regen on several threads cuts its list from blocks its workers take;
// entities drawn again one at a time on the regen's own thread free their
// groups into those blocks, long after the workers ended, and an erase
// frees its entities' groups for good. The list then shows what a regen
// shows, and regens one after the other cut their lists from the blocks
// the one before freed: beyond the blocks of the first, at most the part
// of a block each thread left uncut.
TEST(RegenThreadsTest, RegensAndSingleRedrawsShareTheListsBlocks) {
  constexpr int kThreads = 4;
  FcGraph graph;
  FillMixedCells(graph, 300);
  FcDisplaySurface& surface = *graph.GetDisplaySurface();
  surface.regenThreads = kThreads;
  graph.Regen();
  const std::int64_t blocks = GetListBlockFigures().blocks;
  ASSERT_GT(blocks, 0);
  FcEntitySets& entities = *graph.GetCurrentEntitySet();
  for (int i = 0; i < entities.GetCount(); i += 7) graph.RedrawEntity(entities.GetAt(i));
  FcEntitySets erased(16);
  for (int i = 3; i < entities.GetCount(); i += 11) erased.Add(entities.GetAt(i));
  graph.EraseEntities(erased);
  // An erased entity's group stays, empty, until the next regen.
  std::vector<std::string> edited = DisplayListOf(surface);
  std::erase_if(edited, [](const std::string& group) { return group.find('\n') == std::string::npos; });
  for (int pass = 0; pass < 4; ++pass) graph.Regen();
  EXPECT_EQ(FirstDifferentGroup(DisplayListOf(surface), edited), "");
  EXPECT_LE(GetListBlockFigures().blocks, blocks + kThreads);
}

// References in many colours and linetypes draw one block of ByBlock
// entities on several threads at once, each in its own pen, beside
// dimensions in many colours and paragraphs, some of which switch fonts
// and so draw on the regen's own thread.
TEST(RegenThreadsTest, ReferencesOnSeveralThreadsDrawTheSharedBlockInTheirOwnPens) {
  ExpectSameListsOnThreads([](FcGraph& graph) {
    DefineTestBlock(graph, "Mark", [](FcGraph& block) {
      AddTestLine(block, {0, 0}, {2, 1})->SetColor(kColorByBlock);
      FcLine* dashed = AddTestLine(block, {0, 1}, {2, 0});
      dashed->SetLinetype(LinetypeByBlock());
    });
    FcLineType* linetypes[] = {graph.GetLinetypeList().FindByName("Continuous"), nullptr};
    for (int i = 0; i < 1000; ++i) {
      const double x = (i % 60) * 10.0;
      const double y = (i / 60) * 10.0;
      auto* reference = new FcInsert;
      graph.AddEntity(reference, false);
      reference->SetBlockName("Mark");
      reference->SetInsertionPoint({x, y});
      reference->SetColor(static_cast<std::int16_t>(1 + i % 255));
      reference->SetLinetype(linetypes[i % 2]);
      if (i % 4 != 0) continue;
      auto* dimension = new FcDimAligned;
      dimension->SetDefPoint13({x, y + 3});
      dimension->SetDefPoint14({x + 6, y + 3});
      dimension->SetDefPoint10({x, y + 5});
      dimension->SetColor(static_cast<std::int16_t>(1 + i % 254));
      graph.AddEntity(dimension, false);
      dimension->RebuildBlock();
      AddParagraph(graph, i % 8 == 0 ? "{\\Ftxt.shx;switched} \\Pback" : "plain \\Pparagraph", {x, y + 7});
    }
    return true;
  });
}

// A text settles its layout as it draws, a spline keeps the points of its
// curve and a hatch its fill: a block holding them may not be drawn by
// several threads at once, one thread writing what another reads or frees.
// Its references draw on the regen's own thread, in set order among the
// others, and the list is the one a single thread builds.
TEST(RegenThreadsTest, ReferencesToABlockThatKeepsWhatItDrewDrawAsOnOneThread) {
  ExpectSameListsOnThreads([](FcGraph& graph) {
    FcTextStyle* simplex = graph.FindOrCreateTextStyle("Simplex");
    graph.TakeHandle(*simplex);
    simplex->SetFontFile("simplex.shx");
    DefineTestBlock(graph, "Kept", [simplex](FcGraph& block) {
      AddCellText(block, simplex, "kept", {0, 0});
      auto* spline = new FcSPline;
      for (const FcPoint2d& point : {FcPoint2d{0, 0}, FcPoint2d{2, 3}, FcPoint2d{5, 1}}) spline->AppendFitPoint(point);
      block.AddEntity(spline, false);
      AddSquareHatch(block, 0, 4, true);
      AddSquareHatch(block, 5, 4, false);
    });
    for (int i = 0; i < 1000; ++i) {
      auto* reference = new FcInsert;
      graph.AddEntity(reference, false);
      reference->SetBlockName("Kept");
      reference->SetInsertionPoint({(i % 50) * 10.0, (i / 50) * 10.0});
      AddTestLine(graph, {(i % 50) * 10.0, (i / 50) * 10.0 + 8}, {(i % 50) * 10.0 + 5, (i / 50) * 10.0 + 9});
    }
    return true;
  });
}

TEST(RegenThreadsTest, SeveralThreadsBuildTheListOfEveryCorpusDrawingAsOneDoes) {
  const std::string directory = CorpusDirectory();
  std::vector<CorpusFile> files = CorpusFiles(directory, "dxf/");
  const std::vector<CorpusFile> dwg = CorpusFiles(directory, "dwg/");
  files.insert(files.end(), dwg.begin(), dwg.end());
  if (files.empty()) GTEST_SKIP() << "no corpus manifest in " << directory;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.name);
    const std::string path = directory + "/" + file.name;
    ExpectSameListsOnThreads(
        [&path](FcGraph& graph) { return OpenDrawing(graph, path, false, nullptr) == FcOpenResult::kDone; });
  }
}

}  // namespace
