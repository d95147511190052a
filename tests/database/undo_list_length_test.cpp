#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/undo_items.h"
#include "entities/shapes/line.h"
#include "files/object_registrations.h"

// Undo of a step costs what the step holds, not what the drawing holds:
// each step of a long list of one-line steps is undone without a pass over
// the space, its layer's list or the set it leaves, so Undo of the whole
// list grows with the list and not with its square.

namespace {

// The slots looked at or moved by searches by handle and by removals from
// the sets and the layers' lists on this thread.
std::size_t UndoWork() { return EntitySetsHandleSearchWork() + EntitySetsRemovalWork() + LayerHandleRemovalWork(); }

// The drawing after the steps, each drawing one line as the line command
// records it.
void DrawLineSteps(FcGraph& graph, int steps) {
  for (int i = 0; i < steps; ++i) {
    auto* line = new FcLine;
    line->SetStartPoint({static_cast<double>(i % 100), static_cast<double>(i / 100)});
    line->SetEndPoint({i % 100 + 1.0, i / 100 + 1.0});
    graph.AddEntity(line, false);
    auto* item = new FcEntSetsUndoItem;
    item->Record(kUndoCreated, line);
    AddUndoItem(graph, item);
  }
}

class UndoListLengthTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterObjectFactories(); }
};

TEST_F(UndoListLengthTest, UndoOfEveryOneLineStepGrowsWithTheList) {
  // A few slots per step: the line's own slot in the space and in its
  // layer's list, and the look-up that finds it at the end.
  constexpr std::size_t kMostWorkPerStep = 8;
  for (const int steps : {1000, 10000}) {
    SCOPED_TRACE(std::to_string(steps) + " steps");
    FcGraph graph;
    const FcLayer* layer = graph.GetLayerList().FindByName("0");
    const int listed = layer->GetEntityHandles().count;
    DrawLineSteps(graph, steps);
    const std::size_t before = UndoWork();
    int undone = 0;
    while (graph.GetUndoList().UndoStep()) ++undone;
    const std::size_t work = UndoWork() - before;
    EXPECT_EQ(undone, steps);
    EXPECT_EQ(graph.GetCurrentEntitySet()->GetCount(), 0);
    EXPECT_EQ(layer->GetEntityHandles().count, listed);
    EXPECT_LE(work, kMostWorkPerStep * static_cast<std::size_t>(steps));
  }
}

}  // namespace
