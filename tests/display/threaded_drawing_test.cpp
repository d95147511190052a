#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "display/display_surface.h"
#include "display/threaded_drawing.h"
#include "entities/text/attribute.h"
#include "entities/curves/circle.h"
#include "entities/dimensions/dimension.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_edges.h"
#include "entities/blocks/insert.h"
#include "entities/curves/spline.h"
#include "entities/text/text.h"
#include "tests/support/annotation_entities.h"
#include "tests/support/drawing_file_support.h"

namespace {

bool AlwaysDrawn(const FcEntity&) { return true; }

FcInsert* AddReference(FcGraph& graph, const std::string& block) {
  auto* reference = new FcInsert;
  graph.AddEntity(reference, false);
  reference->SetBlockName(block);
  return reference;
}

void AddLabel(FcGraph& graph) {
  auto* text = new FcText;
  text->SetText("label");
  text->SetHeight(1);
  graph.AddEntity(text, false);
}

void AddSpline(FcGraph& graph) {
  auto* spline = new FcSPline;
  for (const FcPoint2d& point : {FcPoint2d{0, 0}, FcPoint2d{2, 3}, FcPoint2d{5, 1}}) spline->AppendFitPoint(point);
  graph.AddEntity(spline, false);
}

void AddHatch(FcGraph& graph) {
  auto* hatch = new FcHatch;
  auto loop = std::make_unique<FcPLineEdge>();
  for (const FcPoint2d& corner : {FcPoint2d{0, 0}, FcPoint2d{4, 0}, FcPoint2d{4, 3}}) loop->AddVertex(corner, 0);
  loop->SetClosed(true);
  hatch->GetLoops().Append(std::move(loop));
  hatch->SetSolid(true);
  graph.AddEntity(hatch, false);
}

void AddLinesAndCircle(FcGraph& graph) {
  AddTestLine(graph, {0, 0}, {1, 1});
  auto* circle = new FcCircle;
  circle->SetRadius(1);
  graph.AddEntity(circle, false);
}

FcDimension* AddDimensionWithBlock(FcGraph& graph) {
  FcDimension* dimension = AddAlignedDimension(graph, {0, 0}, {6, 0}, {0, 2});
  dimension->RebuildBlock();
  return dimension;
}

// A block "B" holding what fill adds, and a reference to it last in model
// space.
std::function<void(FcGraph&)> ReferenceTo(std::function<void(FcGraph&)> fill) {
  return [fill = std::move(fill)](FcGraph& graph) {
    DefineTestBlock(graph, "B", fill);
    AddReference(graph, "B");
  };
}

// Which of the drawing's model-space entities may draw on several threads at
// once, and which are drawn first, one at a time.
struct Sorted {
  std::vector<bool> onThreads;
  std::vector<int> drawnFirst;
};

Sorted Sort(FcGraph& graph) {
  const FcEntitySets& entities = *graph.GetCurrentEntitySet();
  Sorted sorted;
  sorted.onThreads = EntitiesForThreads(&graph, entities, 0, entities.GetCount(), AlwaysDrawn,
                                        [&sorted](FcEntity&, int index) { sorted.drawnFirst.push_back(index); });
  return sorted;
}

// A block that several references draw is drawn by several threads at once:
// a reference may go to the threads only when nothing its block draws
// changes when drawn. A text settles its layout as it draws, a spline keeps
// its curve's points and a hatch its fill: two threads drawing one of them
// at once would write the same members, and one could read what the other
// is freeing. A dimension's own block is drawn by its thread alone.
TEST(ThreadedDrawingTest, SharedBlocksGoToTheThreadsOnlyWhenDrawingThemChangesNothing) {
  struct Case {
    const char* name;
    // Adds the blocks and then, last in model space, the entity asked about.
    std::function<void(FcGraph&)> make;
    bool onThreads;
  };
  const Case cases[] = {
      {"a reference to lines and a circle", ReferenceTo(AddLinesAndCircle), true},
      {"a reference to a text", ReferenceTo(AddLabel), false},
      {"a reference to a spline", ReferenceTo(AddSpline), false},
      {"a reference to a hatch", ReferenceTo(AddHatch), false},
      {"a reference to lines and an attribute definition, which it does not draw", ReferenceTo([](FcGraph& block) {
         AddLinesAndCircle(block);
         auto* definition = new FcAttributeDef;
         definition->SetTag("ROOM");
         block.AddEntity(definition, false);
       }),
       true},
      {"a reference through a block of lines to a text",
       [](FcGraph& graph) {
         DefineTestBlock(graph, "Inner", AddLabel);
         DefineTestBlock(graph, "B", [](FcGraph& block) {
           AddLinesAndCircle(block);
           AddReference(block, "Inner");
         });
         AddReference(graph, "B");
       },
       false},
      {"a reference through a block of lines to lines",
       [](FcGraph& graph) {
         DefineTestBlock(graph, "Inner", AddLinesAndCircle);
         DefineTestBlock(graph, "B", [](FcGraph& block) { AddReference(block, "Inner"); });
         AddReference(graph, "B");
       },
       true},
      // Each block of the chain refers to the next; the last holds a line.
      {"a reference through a chain of blocks longer than a reference draws",
       [](FcGraph& graph) {
         constexpr int kChain = 5'000;
         DefineTestBlock(graph, "C" + std::to_string(kChain), AddLinesAndCircle);
         for (int i = kChain - 1; i >= 0; --i) {
           const std::string next = "C" + std::to_string(i + 1);
           DefineTestBlock(graph, "C" + std::to_string(i), [&next](FcGraph& block) { AddReference(block, next); });
         }
         AddReference(graph, "C0");
       },
       false},
      {"a dimension drawing its own block of texts", [](FcGraph& graph) { AddDimensionWithBlock(graph); }, true},
      {"a dimension drawing a block another dimension draws",
       [](FcGraph& graph) {
         FcDimension* first = AddDimensionWithBlock(graph);
         AddAlignedDimension(graph, {0, 5}, {6, 5}, {0, 7})->BindBlock(first->GetDimBlock());
       },
       false},
      {"a dimension drawing a block a reference draws",
       [](FcGraph& graph) {
         FcDimension* dimension = AddDimensionWithBlock(graph);
         AddReference(graph, std::string(dimension->GetDimBlock()->GetName()));
         graph.GetCurrentEntitySet()->Add(graph.GetCurrentEntitySet()->RemoveAt(0));
       },
       false},
      {"a paragraph",
       [](FcGraph& graph) {
         AddParagraph(graph, "plain", {0, 0});
       },
       true},
      {"a paragraph that switches fonts",
       [](FcGraph& graph) {
         AddParagraph(graph, "\\fSans|b1;bold", {0, 0});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    const FcCurrentGraphScope current(graph);
    c.make(graph);
    const Sorted sorted = Sort(graph);
    const int last = graph.GetCurrentEntitySet()->GetCount() - 1;
    EXPECT_EQ(sorted.onThreads[static_cast<std::size_t>(last)], c.onThreads);
    EXPECT_EQ(std::count(sorted.drawnFirst.begin(), sorted.drawnFirst.end(), last), c.onThreads ? 0 : 1);
  }
}

// A dimension without its block makes one when it draws: it is drawn first,
// before the threads start, and the entities after it are looked at once it
// has, in set order with the others drawn first.
TEST(ThreadedDrawingTest, EntitiesThatMayChangeTheDrawingAreDrawnFirstInSetOrder) {
  FcGraph graph;
  const FcCurrentGraphScope current(graph);
  AddTestLine(graph, {0, 0}, {1, 0});
  AddAlignedDimension(graph, {0, 0}, {6, 0}, {0, 2})->BindBlock(nullptr);
  AddParagraph(graph, "\\fSans|b1;bold", {0, 0});
  AddDimensionWithBlock(graph);
  const Sorted sorted = Sort(graph);
  EXPECT_EQ(sorted.onThreads, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(sorted.drawnFirst, (std::vector<int>{1, 2}));
}

}  // namespace
