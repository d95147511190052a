#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/sort_ents_table.h"
#include "display/display_surface.h"
#include "display/graph_display.h"
#include "display/regen_pass.h"
#include "display/view_transform.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "export/deflate_buffer.h"
#include "export/deflate_workspaces.h"
#include "tests/support/annotation_entities.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/export_test_support.h"
#include "tests/support/failing_primitive.h"

namespace {

// A large export draws its list in slices on several threads, each slice
// into a content stream of its own. Read in order, the streams must hold
// exactly the content that drawing in one piece writes: cut between groups
// while a path is still open, with empty slices, and with a hidden tail.

constexpr int kColumns = 12;
constexpr int kRows = 10;

// A grid of cells, each with a line, a circle and an arc in a colour of its
// own; a line leaves its path open for whatever comes next, the curves
// are written as curves.
void AddCells(FcGraph& graph) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const double x = column * 10.0;
      const double y = row * 10.0;
      const auto color = static_cast<std::int16_t>(1 + (row * kColumns + column) % 9);
      auto* line = new FcLine;
      line->SetStartPoint({x + 1, y + 1});
      line->SetEndPoint({x + 9, y + 2});
      line->SetColor(color);
      graph.AddEntity(line, false);
      auto* circle = new FcCircle;
      circle->SetCenter({x + 4, y + 6});
      circle->SetRadius(1.5 + column * 0.1);
      circle->SetColor(color);
      graph.AddEntity(circle, false);
      auto* arc = new FcArc;
      arc->SetCenter({x + 7, y + 6});
      arc->SetRadius(2);
      arc->SetStartAngle(0.3 * row);
      arc->SetEndAngle(2.5 + 0.2 * column);
      graph.AddEntity(arc, false);
    }
  }
}

// The content streams of the file in order, inflated; the count of them
// through count.
std::string ContentOf(const std::string& file, int& count) {
  std::string content;
  count = 0;
  for (std::size_t at = file.find("stream\n"); at != std::string::npos; at = file.find("stream\n", at)) {
    const std::size_t end = file.find("\nendstream", at);
    if (end == std::string::npos) break;
    content += Inflate(file.substr(at + 7, end - at - 7));
    ++count;
    at = end + 10;
  }
  return content;
}

// The drawing exported through a display list of its own, one group per
// entity, the last hiddenTail groups hidden, the slices drawn on the given
// number of threads; a consumed list must be empty afterwards.
std::string ExportInSlices(FcGraph& graph, const std::string& path, int slices, int hiddenTail, bool consume = false,
                           int threads = 0) {
  FcDisplaySurface surface(&graph);
  surface.exportThreads = threads;
  surface.SetDevice(std::make_unique<FcPDFExportDevice>());
  surface.SetDeviceSize(kColumns * 10'000, kRows * 10'000);
  FcViewTransform& view = *surface.GetView();
  view.x0 = 0;
  view.y0 = 0;
  view.x1 = kColumns * 10.0;
  view.y1 = kRows * 10.0;
  view.Update();
  surface.BeginDraw(1, nullptr);
  surface.RemoveAllGroups();
  const FcEntitySets& entities = *graph.GetCurrentEntitySet();
  for (int i = 0; i < entities.GetCount(); ++i) entities.GetAt(i)->Draw(&surface);
  surface.EndDraw();
  for (int i = entities.GetCount() - hiddenTail; i < entities.GetCount(); ++i) {
    surface.SetGroupVisible(entities.GetAt(i)->GetHandle(), false);
  }
  surface.Export(path, slices, consume);
  EXPECT_TRUE(surface.GetDevice()->Succeeded());
  EXPECT_EQ(surface.GetGroupCount() == 0, consume);
  return ReadWholeFile(path);
}

TEST(PdfSlicesTest, SlicesWriteTheContentOfOnePiece) {
  FcGraph graph;
  AddCells(graph);
  const int groups = graph.GetCurrentEntitySet()->GetCount();
  struct Case {
    const char* name;
    int slices;
    int hiddenTail;
  };
  const Case cases[] = {
      {"a few slices, cut while lines leave their paths open", 3, 0},
      {"many slices", 7, 0},
      {"more slices than groups, most of them empty", groups + 5, 0},
      // The last group drawn is a line, whose path the end of the file strokes.
      {"the last slices draw nothing after an open path", 4, groups - (3 * (groups / 9) + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    int wholeStreams = 0;
    const std::string whole = ContentOf(ExportInSlices(graph, folder.File("whole.pdf"), 1, c.hiddenTail), wholeStreams);
    int slicedStreams = 0;
    const std::string sliced =
        ContentOf(ExportInSlices(graph, folder.File("sliced.pdf"), c.slices, c.hiddenTail), slicedStreams);
    EXPECT_EQ(wholeStreams, 1);
    EXPECT_GT(slicedStreams, 2);
    ASSERT_GT(whole.size(), 10'000u);
    EXPECT_EQ(whole.substr(0, 12), "0 w 1 J 1 j ");
    EXPECT_EQ(whole.substr(whole.size() - 4), c.hiddenTail > 0 ? " l S" : "c S ");
    EXPECT_EQ(sliced, whole);
    // Groups released as they are drawn, on the slices' threads.
    int consumedStreams = 0;
    EXPECT_EQ(
        ContentOf(ExportInSlices(graph, folder.File("consumed.pdf"), c.slices, c.hiddenTail, true), consumedStreams),
        whole);
    EXPECT_EQ(consumedStreams, slicedStreams);
    // The file is the same whichever thread draws which slice.
    const std::string oneThread = ReadWholeFile(folder.File("sliced.pdf"));
    for (const int threads : {1, 2, 16}) {
      EXPECT_EQ(ExportInSlices(graph, folder.File("threads.pdf"), c.slices, c.hiddenTail, true, threads), oneThread)
          << threads << " threads";
    }
  }
}

// The slices' threads share a few compressors, however many threads draw
// them, and the compressors go with the export.
TEST(PdfSlicesTest, SlicesShareAFewCompressors) {
  FcGraph graph;
  AddCells(graph);
  const int groups = graph.GetCurrentEntitySet()->GetCount();
  ScratchFolder folder;
  const int aliveBefore = FcDeflateWorkspaces::Alive();
  FcDeflateWorkspaces::RestartMostAliveAtOnce();
  int streams = 0;
  const std::string content = ContentOf(ExportInSlices(graph, folder.File("sliced.pdf"), groups, 0, true, 16), streams);
  EXPECT_GT(streams, kSliceCompressors);
  EXPECT_EQ(content.substr(0, 12), "0 w 1 J 1 j ");
  EXPECT_GT(FcDeflateWorkspaces::MostAliveAtOnce(), aliveBefore);
  EXPECT_LE(FcDeflateWorkspaces::MostAliveAtOnce(), aliveBefore + kSliceCompressors);
  EXPECT_EQ(FcDeflateWorkspaces::Alive(), aliveBefore);
}

// The page's own bytes before the slices (its line widths and joins, and
// here a line whose path stays open) hold no zlib compressor of a quarter
// of a megabyte while the slices draw, nor once a slice is taken: the page
// has its own stream only when its text goes to zlib, and a stream ends
// its compression when a slice follows it. The compressors the slices
// share go as the last slice ends, before the page's streams are put
// together. The content is still that of the drawing in one piece.
TEST(PdfSlicesTest, CompressorsGoAsSoonAsTheirStreamsAreWhole) {
  const auto line = [](FcDisplayDevice& device, int y) {
    device.SetColor(MakeColorRef(255, 0, 0));
    device.MoveTo(0, y);
    device.LineTo(10'000, y + 5'000);
  };
  const auto paint = [](FcPDFExportDevice& device, const std::string& path) {
    device.width = 100'000;
    device.height = 50'000;
    device.BeginPaint({nullptr, path}, 0);
  };
  ScratchFolder folder;
  FcPDFExportDevice whole;
  paint(whole, folder.File("whole.pdf"));
  for (const int y : {0, 1'000, 2'000}) line(whole, y);
  whole.EndPaint();

  const int aliveBefore = FcDeflateBuffer::Alive();
  const int workspacesBefore = FcDeflateWorkspaces::Alive();
  FcPDFExportDevice device;
  paint(device, folder.File("sliced.pdf"));
  line(device, 0);
  std::unique_ptr<FcDisplayDevice> slices[] = {device.MakeSliceDevice(), device.MakeSliceDevice()};
  line(*slices[0], 1'000);
  line(*slices[1], 2'000);
  EXPECT_EQ(FcDeflateBuffer::Alive(), aliveBefore);
  slices[0]->EndPaint();
  EXPECT_GT(FcDeflateWorkspaces::Alive(), workspacesBefore);
  slices[1]->EndPaint();
  EXPECT_EQ(FcDeflateWorkspaces::Alive(), workspacesBefore);
  for (std::unique_ptr<FcDisplayDevice>& slice : slices) {
    device.TakeSlice(*slice);
    EXPECT_EQ(FcDeflateBuffer::Alive(), aliveBefore);
  }
  device.EndPaint();
  ASSERT_TRUE(device.Succeeded());
  int wholeStreams = 0;
  int slicedStreams = 0;
  const std::string content = ContentOf(ReadWholeFile(folder.File("whole.pdf")), wholeStreams);
  EXPECT_EQ(content.substr(0, 12), "0 w 1 J 1 j ");
  EXPECT_EQ(ContentOf(ReadWholeFile(folder.File("sliced.pdf")), slicedStreams), content);
  // The page's, each slice's, and the strokes of the paths the slices
  // left open, after the first and at the end.
  EXPECT_EQ(slicedStreams, 5);
}

// The blocks "Mark", of a line and a circle, and "Outer", of a line and a
// reference to "Mark" and, when asked, a dimension: drawing a reference to
// it then may change the drawing.
void DefineMarkBlocks(FcGraph& graph, bool dimensionInBlock) {
  DefineTestBlock(graph, "Mark", [](FcGraph& block) {
    AddTestLine(block, {-2, 0}, {2, 0})->SetColor(3);
    auto* circle = new FcCircle;
    circle->SetRadius(1.5);
    block.AddEntity(circle, false);
  });
  DefineTestBlock(graph, "Outer", [dimensionInBlock](FcGraph& block) {
    AddTestLine(block, {0, -2}, {0, 2});
    auto* mark = new FcInsert;
    mark->SetBlockName("Mark");
    block.AddEntity(mark, false);
    if (!dimensionInBlock) return;
    AddAlignedDimension(block, {-2, -3}, {2, -3}, {-2, -1});
  });
}

// A large export regenerates and draws its list part by part. The cells
// again, with references to a block (some of them through a block that
// nests it) among them, whose nested entities join the reference's group.
void AddCellsWithReferences(FcGraph& graph, bool dimensionInBlock = false) {
  // A reference finds its block by name in the current drawing until it
  // belongs to one.
  const FcCurrentGraphScope current(graph);
  DefineMarkBlocks(graph, dimensionInBlock);
  AddCells(graph);
  for (int i = 0; i < kRows * kColumns; i += 3) {
    auto* reference = new FcInsert;
    reference->SetBlockName(i % 2 == 0 ? "Mark" : "Outer");
    reference->SetInsertionPoint({(i % kColumns) * 10.0 + 8, (i / kColumns) * 10.0 + 3});
    reference->SetColor(static_cast<std::int16_t>(1 + i % 5));
    graph.AddEntity(reference, false);
  }
}

// A surface made as an export of the whole grid makes it, with its
// regeneration and its slices on the given numbers of threads.
std::unique_ptr<FcDisplaySurface> GridExportSurface(FcGraph& graph, int threads, int exportThreads = 0) {
  auto surface = std::make_unique<FcDisplaySurface>(&graph);
  surface->SetDevice(std::make_unique<FcPDFExportDevice>());
  surface->SetDeviceSize(kColumns * 10'000, kRows * 10'000);
  FcViewTransform& view = *surface->GetView();
  view.x0 = 0;
  view.y0 = 0;
  view.x1 = kColumns * 10.0;
  view.y1 = kRows * 10.0;
  surface->FitWindowToDevice();
  surface->regenThreads = threads;
  surface->exportThreads = exportThreads;
  return surface;
}

// The two ways a large export goes: part by part through a list, or
// straight from the entities in slices of them.
bool ExportLarge(const FcGraph& graph, FcDisplaySurface& surface, const std::string& path, bool straight, int size) {
  return straight ? ExportCurrentSpaceStraight(graph, surface, path, size)
                  : ExportCurrentSpaceInParts(graph, surface, path, size);
}

TEST(PdfSlicesTest, PartByPartAndStraightWriteTheContentOfTheWholeList) {
  for (const bool dimensionInBlock : {false, true}) {
    SCOPED_TRACE(dimensionInBlock ? "a dimension in a block" : "blocks of lines and circles");
    FcGraph graph;
    AddCellsWithReferences(graph, dimensionInBlock);
    const int entities = graph.GetCurrentEntitySet()->GetCount();
    ScratchFolder folder;
    const std::string wholePath = folder.File("whole.pdf");
    ASSERT_TRUE(graph.ExportWindow({0, 0}, {kColumns * 10.0, kRows * 10.0}, std::make_unique<FcPDFExportDevice>(),
                                   kColumns * 10'000, kRows * 10'000, wholePath));
    int streams = 0;
    const std::string whole = ContentOf(ReadWholeFile(wholePath), streams);
    ASSERT_GT(whole.size(), 10'000u);
    struct Case {
      int size;
      int threads;
    };
    // Parts or slices of one entity, ones that cut between a reference and
    // the cells around it, ones drawn on several threads.
    const Case cases[] = {{1, 1}, {7, 1}, {50, 3}, {entities - 1, 4}};
    for (const bool straight : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(straight ? "straight, " : "part by part, ") + std::to_string(c.size) +
                     " entities a piece on " + std::to_string(c.threads) + " threads");
        const std::string path = folder.File("parts.pdf");
        std::unique_ptr<FcDisplaySurface> surface = GridExportSurface(graph, c.threads, c.threads);
        ASSERT_TRUE(ExportLarge(graph, *surface, path, straight, c.size));
        EXPECT_TRUE(surface->GetDevice()->Succeeded());
        EXPECT_EQ(surface->GetGroupCount(), 0);
        EXPECT_EQ(ContentOf(ReadWholeFile(path), streams), whole);
      }
    }
  }
}

// Parts large enough to be cut into several slices of their own, and
// slices straight from the entities: the file, byte for byte, is the one
// drawn and compressed on a single thread, however many threads regenerate
// the parts and draw the slices.
TEST(PdfSlicesTest, TheFileDoesNotDependOnTheThreads) {
  FcGraph graph;
  for (int i = 0; i < 20'000; ++i) {
    const double x = (i % 200) * 0.6;
    const double y = (i / 200) * 1.0;
    AddTestLine(graph, {x, y}, {x + 0.5, y + 0.3})->SetColor(static_cast<std::int16_t>(1 + i / 3000));
  }
  ScratchFolder folder;
  for (const bool straight : {false, true}) {
    SCOPED_TRACE(straight ? "straight" : "part by part");
    const auto exportOn = [&](int regenThreads, int exportThreads) {
      const std::string path = folder.File("threads.pdf");
      std::unique_ptr<FcDisplaySurface> surface = GridExportSurface(graph, regenThreads, exportThreads);
      EXPECT_TRUE(ExportLarge(graph, *surface, path, straight, straight ? 1'500 : 12'000));
      return ReadWholeFile(path);
    };
    const std::string oneThread = exportOn(1, 1);
    int streams = 0;
    ContentOf(oneThread, streams);
    EXPECT_GT(streams, 3);
    for (const auto& [regenThreads, exportThreads] : {std::pair{4, 1}, std::pair{1, 4}, std::pair{3, 16}}) {
      EXPECT_TRUE(exportOn(regenThreads, exportThreads) == oneThread)
          << regenThreads << " regen threads, " << exportThreads << " export threads";
    }
  }
}

// A drawing of dimensions, paragraphs and block references goes in the
// slices of its whole list, each found by drawing every entity once: the
// entities whose drawing changes nothing another reads draw on several
// threads at once, both times, the others one at a time (dimensions
// without their blocks, which they make when first drawn, and paragraphs
// that switch fonts). The file is the one a single thread writes, on the
// first export and on one that finds the dimensions' blocks made.
TEST(PdfSlicesTest, ListSlicesOfDimensionsAndReferencesDoNotDependOnTheThreads) {
  constexpr int kCells = 8'000;
  const auto make = [](FcGraph& graph) {
    const FcCurrentGraphScope current(graph);
    DefineMarkBlocks(graph, true);
    for (int i = 0; i < kCells; ++i) {
      const double x = (i % 100) * 10.0;
      const double y = (i / 100) * 10.0;
      AddTestLine(graph, {x + 1, y + 1}, {x + 9, y + 2})->SetColor(static_cast<std::int16_t>(1 + i % 7));
      auto* circle = new FcCircle;
      circle->SetCenter({x + 4, y + 6});
      circle->SetRadius(1.5);
      graph.AddEntity(circle, false);
      if (i % 4 == 0) AddAlignedDimension(graph, {x + 1, y + 3}, {x + 7, y + 3}, {x + 1, y + 4});
      if (i % 6 == 0) AddParagraph(graph, i % 600 == 0 ? "\\fSans|b1;switched" : "plain", {x + 2, y + 8});
      if (i % 3 == 0) {
        auto* reference = new FcInsert;
        reference->SetBlockName(i % 2 == 0 ? "Mark" : "Outer");
        reference->SetInsertionPoint({x + 8, y + 3});
        graph.AddEntity(reference, false);
      }
    }
  };
  ScratchFolder folder;
  const auto exportTwiceOn = [&](int threads) {
    FcGraph graph;
    make(graph);
    std::vector<std::string> files;
    for (int pass = 0; pass < 2; ++pass) {
      auto surface = std::make_unique<FcDisplaySurface>(&graph);
      surface->SetDevice(std::make_unique<FcPDFExportDevice>());
      surface->SetDeviceSize(100'000, 80'000);
      surface->ZoomWindow({0, 0}, {1000, 800});
      surface->regenThreads = threads;
      surface->exportThreads = threads;
      const std::string path = folder.File("slices.pdf");
      EXPECT_TRUE(ExportCurrentSpaceInListSlices(graph, *surface, path));
      files.push_back(ReadWholeFile(path));
    }
    return files;
  };
  const std::vector<std::string> oneThread = exportTwiceOn(1);
  int streams = 0;
  ContentOf(oneThread[0], streams);
  EXPECT_GT(streams, 2);
  const std::vector<std::string> severalThreads = exportTwiceOn(4);
  for (std::size_t pass = 0; pass < oneThread.size(); ++pass) {
    EXPECT_TRUE(severalThreads[pass] == oneThread[pass]) << "export " << pass + 1;
  }
}

// Every export thread holds a slice's text and its compressed block while
// the list is still whole: a slice of many groups is cut into content
// streams of a bounded size, so that what the threads hold does not grow
// with the slice.
TEST(PdfSlicesTest, ALargeSliceIsCutIntoStreamsOfBoundedSize) {
  FcGraph graph;
  for (int i = 0; i < 30'000; ++i) {
    const double x = (i % 200) * 0.6;
    const double y = (i / 200) * 0.6;
    AddTestLine(graph, {x, y}, {x + 0.5, y + 0.3})->SetColor(static_cast<std::int16_t>(1 + i % 7));
  }
  ScratchFolder folder;
  int wholeStreams = 0;
  const std::string whole = ContentOf(ExportInSlices(graph, folder.File("whole.pdf"), 1, 0), wholeStreams);
  const std::string file = ExportInSlices(graph, folder.File("sliced.pdf"), 2, 0, true, 2);
  ASSERT_GT(whole.size(), 1'000'000u);
  std::size_t largest = 0;
  int streams = 0;
  std::string joined;
  for (std::size_t at = file.find("stream\n"); at != std::string::npos; at = file.find("stream\n", at)) {
    const std::size_t end = file.find("\nendstream", at);
    ASSERT_NE(end, std::string::npos);
    const std::string content = Inflate(file.substr(at + 7, end - at - 7));
    largest = std::max(largest, content.size());
    joined += content;
    ++streams;
    at = end + 10;
  }
  EXPECT_EQ(joined, whole);
  EXPECT_GT(streams, 4);
  EXPECT_LE(largest, std::size_t{300'000});
}

// An entity that fails to draw, among the cells on whichever thread draws
// its slice or in a block the calling thread draws a reference to, ends a
// straight export with its error once the other threads are done, and no
// file is left.
TEST(PdfSlicesTest, AnEntityThatFailsEndsAStraightExportWithItsError) {
  class FailingLine : public FcLine {
   public:
    bool Draw(FcDrawSink* sink) override {
      if (failing) throw std::runtime_error("the entity failed");
      return FcLine::Draw(sink);
    }
    bool failing = false;
  };
  for (const bool inBlock : {false, true}) {
    FcGraph graph;
    AddCellsWithReferences(graph);
    FcBlock* modelSpace = graph.GetCurrentBlock();
    if (inBlock) {
      FcBlock* mark = graph.GetBlockList().FindByName("Mark");
      graph.SetCurrentBlock(mark);
      graph.SetCurrentEntitySet(&mark->GetEntities());
    }
    auto* failingLine = new FailingLine;
    graph.AddEntity(failingLine, false);
    failingLine->failing = true;
    graph.SetCurrentBlock(modelSpace);
    graph.SetCurrentEntitySet(&modelSpace->GetEntities());
    AddCells(graph);
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(std::string(inBlock ? "in a block, " : "among the cells, ") + std::to_string(threads) + " threads");
      ScratchFolder folder;
      std::unique_ptr<FcDisplaySurface> surface = GridExportSurface(graph, threads, threads);
      EXPECT_THROW(ExportCurrentSpaceStraight(graph, *surface, folder.File("straight.pdf"), 40), std::runtime_error);
      EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
  }
}

// The next part is regenerated while another thread draws the part before
// it: a regeneration that fails must wait for that thread before its error
// leaves the export, or the program ends.
TEST(PdfSlicesTest, APartThatFailsToRegenerateEndsTheExportWithItsError) {
  FcGraph graph;
  AddCells(graph);
  ScratchFolder folder;
  std::unique_ptr<FcDisplaySurface> surface = GridExportSurface(graph, 2);
  int parts = 0;
  const auto drawPart = [&](FcDisplaySurface& into) {
    if (++parts == 2) throw std::runtime_error("the part failed");
    into.BeginDraw(1, nullptr);
    DrawEntitiesIntoPass(
        into, *graph.GetCurrentEntitySet(), [](const FcEntity&) { return true; }, nullptr);
    into.EndDraw();
    return true;
  };
  EXPECT_THROW(surface->ExportInParts(folder.File("parts.pdf"), drawPart), std::runtime_error);
  EXPECT_EQ(parts, 2);
}

// A group that fails to draw into the device fails the export, while the
// calling thread may be parts ahead: it must stop building parts, and the
// export must end with its error, no file written and a file already at
// the path as it was.
TEST(PdfSlicesTest, AGroupThatFailsToDrawFailsAnExportInParts) {
  class FailingColors : public FcPDFExportDevice {
   public:
    void SetColor(FcColorRef) override { throw std::runtime_error("the device failed"); }
  };
  FcGraph graph;
  AddCells(graph);
  const ScratchFolder good;
  const std::string earlier = ExportInSlices(graph, good.File("earlier.pdf"), 1, 0);
  ExpectFailedExportLeavesNoFile("parts.pdf", earlier, [&](const std::string& path) {
    std::unique_ptr<FcDisplaySurface> surface = GridExportSurface(graph, 1);
    surface->SetDevice(std::make_unique<FailingColors>());
    int parts = 0;
    const auto drawPart = [&](FcDisplaySurface& into) {
      ++parts;
      into.BeginDraw(1, nullptr);
      DrawEntitiesIntoPass(
          into, *graph.GetCurrentEntitySet(), [](const FcEntity&) { return true; }, nullptr);
      into.EndDraw();
      return true;
    };
    EXPECT_THROW(surface->ExportInParts(path, drawPart), std::runtime_error);
    EXPECT_LE(parts, 4);
    EXPECT_EQ(surface->GetGroupCount(), 0);
    EXPECT_FALSE(surface->GetDevice()->Succeeded());
  });
}

// A group that fails to draw in its slice, while other threads may still
// draw theirs, fails the export once they are done: no file is written and
// a file already at the path stays as it was.
TEST(PdfSlicesTest, AGroupThatFailsToDrawInASliceFailsTheExport) {
  FcGraph graph;
  AddCells(graph);
  const ScratchFolder good;
  const std::string earlier = ExportInSlices(graph, good.File("earlier.pdf"), 1, 0);
  const FcEntitySets& entities = *graph.GetCurrentEntitySet();
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    ExpectFailedExportLeavesNoFile("sliced.pdf", earlier, [&](const std::string& path) {
      std::unique_ptr<FcDisplaySurface> surface = GridExportSurface(graph, 1, threads);
      surface->BeginDraw(1, nullptr);
      DrawEntitiesIntoPass(
          *surface, entities, [](const FcEntity&) { return true; }, nullptr);
      const FcHandle failing = entities.GetAt(entities.GetCount() / 3)->GetHandle();
      surface->OpenGroup(failing);
      surface->AddPrimitive(std::make_unique<FailingPrimitive>(failing, 0));
      surface->EndDraw();
      EXPECT_THROW(surface->Export(path, 6, true), std::bad_alloc);
      EXPECT_EQ(surface->GetGroupCount(), 0);
      EXPECT_FALSE(surface->GetDevice()->Succeeded());
    });
  }
}

TEST(PdfSlicesTest, ListsThatCannotBeCutAreLeftWhole) {
  using Spoil = std::function<void(FcGraph&)>;
  struct Case {
    const char* name;
    Spoil spoil;
    int partEntities;
    bool cutIntoParts = false;
  };
  const Case cases[] = {
      {"no more entities than a part", [](FcGraph&) {}, kRows * kColumns * 4},
      {"a draw-order table",
       [](FcGraph& graph) { graph.AddToDrawOrder(graph.GetCurrentEntitySet()->GetAt(5)->GetHandle(), true); }, 50},
      {"an entity out of handle order",
       [](FcGraph& graph) {
         FcEntitySets& entities = *graph.GetCurrentEntitySet();
         entities.Add(entities.RemoveAt(0));
       },
       50},
      // Its block draws under its own handle, so the parts take it; the
      // straight export's slices would not fall where the whole list's do.
      {"a dimension, which goes part by part but not straight",
       [](FcGraph& graph) { AddAlignedDimension(graph, {1, 1}, {7, 1}, {1, 3}); },
       50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    AddCellsWithReferences(graph);
    c.spoil(graph);
    ScratchFolder folder;
    std::unique_ptr<FcDisplaySurface> surface = GridExportSurface(graph, 1);
    // Straight export cuts a drawing of any size, but not these lists.
    if (c.partEntities == 50) {
      EXPECT_FALSE(ExportCurrentSpaceStraight(graph, *surface, folder.File("straight.pdf"), 50));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_EQ(ExportCurrentSpaceInParts(graph, *surface, folder.File("parts.pdf"), c.partEntities), c.cutIntoParts);
  }
}

// A device that cannot draw in slices is left to the export part by part.
TEST(PdfSlicesTest, StraightExportNeedsADeviceThatDrawsInSlices) {
  FcGraph graph;
  AddCells(graph);
  ScratchFolder folder;
  std::unique_ptr<FcDisplaySurface> surface = GridExportSurface(graph, 1);
  surface->SetDevice(std::make_unique<FcEpsExportDevice>());
  EXPECT_FALSE(ExportCurrentSpaceStraight(graph, *surface, folder.File("straight.eps"), 50));
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
