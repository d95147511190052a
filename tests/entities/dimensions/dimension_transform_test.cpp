/*
 * Checks that dimensions keep their geometry when they are transformed or grip-edited, and that
 * only dimensions in the drawing own a block there. The first test puts a fresh dimension of each
 * listed kind in the graph for each matrix, measures it, transforms it in place and measures
 * again. The other two draw loose copies into a sink and compare the graph's block count, then add
 * one copy to the graph and draw it, which must raise the count by exactly one. Those two also
 * point the thread's slot at the test's graph while they run.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/matrix2d.h"
#include "entities/dimensions/dim_angular.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/dimensions/dim_ordinate.h"
#include "entities/dimensions/dim_radial.h"
#include "platform/thread_slot.h"
#include "tests/support/dimension_blocks.h"
#include "tests/support/entity_record_support.h"
#include "tests/support/point_expect.h"
#include "tests/support/primitive_sink.h"

namespace {

class DimensionTransformTest : public DimensionBlockTest {};

// Moving, turning, scaling or mirroring a dimension in the drawing carries
// its definition points along and measures the same thing again: lengths
// grow with the scale, angles stay.
TEST_F(DimensionTransformTest, EveryKindMeasuresTheSameAfterEverySimilarity) {
  // A factory rather than a finished dimension, because Transform changes its object in place and
  // each matrix needs an untouched one. The flag picks the expected result: angles stay the same,
  // lengths are multiplied by the change's scale.
  struct Kind {
    const char* name;
    bool angular;
    std::function<FcDimension*()> make;
  };
  const std::vector<Kind> kinds = {
      {"rotated", false,
       [] {
         auto* d = new FcDimRotate;
         d->SetDefPoint13({0, 0}), d->SetDefPoint14({10, 3}), d->SetDefPoint10({0, 6});
         return d;
       }},
      {"aligned", false,
       [] {
         auto* d = new FcDimAligned;
         d->SetDefPoint13({0, 0}), d->SetDefPoint14({10, 3}), d->SetDefPoint10({-1, 5});
         return d;
       }},
      {"two lines", true,
       [] {
         // The lines y = 0 and y = x meet at the origin at 45 degrees, and (6, 2) lies between
         // them.
         auto* d = new FcDim2LAng;
         d->SetDefPoint13({1, 0}), d->SetDefPoint14({10, 0}), d->SetDefPoint15({1, 1}), d->SetDefPoint10({7, 7});
         d->SetDefPoint16({6, 2});
         return d;
       }},
      {"three points", true,
       [] {
         auto* d = new FcDim3PAng;
         d->SetDefPoint15({0, 0}), d->SetDefPoint13({10, 0}), d->SetDefPoint14({3, 10}), d->SetDefPoint10({4, 4});
         return d;
       }},
      {"radius", false,
       [] {
         auto* d = new FcDimRadius;
         // The points are 4 and 3 apart, so the radius is 5, and 15 after the scaling by 3.
         d->SetDefPoint10({2, 2}), d->SetDefPoint15({6, 5});
         return d;
       }},
      {"diameter", false,
       [] {
         auto* d = new FcDimDiameter;
         d->SetDefPoint10({-2, -1}), d->SetDefPoint15({6, 5});
         return d;
       }},
  };
  // The scale is the factor by which the matrix stretches lengths; it is written by hand and has
  // to agree with the matrix.
  struct Change {
    const char* name;
    FcMatrix2d matrix;
    double scale;
  };
  std::vector<Change> changes;
  FcMatrix2d m;
  RotationMatrix(1, 1, 0.7, m);
  changes.push_back({"rotate", m, 1.0});
  // The fixed point is not the origin, so the matrix also shifts: (0, 0) goes to (-2, -4).
  ScaleAboutPointMatrix(1, 2, 3.0, m);
  changes.push_back({"scale", m, 3.0});
  MirrorMatrix(4, 0, 4, 1, m);
  changes.push_back({"mirror about a vertical", m, 1.0});
  // This mirror swaps x and y. The rotated dimension spans 10 by 3 and measures 10 along x;
  // afterwards it spans 3 by 10, so it would measure 3 if its direction did not turn with its
  // points.
  changes.push_back({"mirror about y = x", FcMatrix2d{0, 1, 0, 1, 0, 0}, 1.0});
  for (const Kind& kind : kinds) {
    for (const Change& change : changes) {
      FcDimension* dimension = Add(kind.make());
      const double before = dimension->GetMeasurement();
      // A measurement of zero would pass the scaled comparison below whatever Transform did.
      ASSERT_GT(before, 0.0) << kind.name;
      // The expected point is worked out from the matrix before Transform moves the original. The
      // check runs for the radius and diameter too, whose factories leave this point unset.
      FcPoint2d p13 = dimension->GetDefPoint13();
      TransformPoint(change.matrix, p13);
      dimension->Transform(change.matrix);
      ExpectPointNear(dimension->GetDefPoint13(), p13, 1e-9);
      EXPECT_NEAR(dimension->GetMeasurement(), kind.angular ? before : before * change.scale, 1e-9)
          << kind.name << " under " << change.name;
    }
  }
}

// The previews of the editing commands draw transformed copies that never
// join the drawing: they must not leave a block each in its table. A copy
// that joins it gets its block when it is drawn there.
TEST_F(DimensionTransformTest, ACopyBuildsItsBlockOnlyOnceItIsInTheDrawing) {
  auto* source = new FcDimRotate;
  source->SetDefPoint13({0, 0}), source->SetDefPoint14({10, 0}), source->SetDefPoint10({0, 5});
  Add(source);
  CurrentThreadSlot().graph = &graph_;
  struct SlotReset {
    // The destructor clears the slot even when a failed ASSERT leaves the test early; otherwise
    // the slot would go on pointing at this test's graph.
    ~SlotReset() { CurrentThreadSlot() = {}; }
  } reset;
  // Counted after the source was added, so the source's own block is already included.
  const int blocks = graph_.GetBlockList().GetBlockCount();
  FcMatrix2d shift;
  TranslationMatrix(3, 4, shift);
  std::unique_ptr<FcEntity> stored(source->Clone());
  // Several rounds, since a preview is redrawn as the cursor moves and a block left by each
  // drawing would add up.
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<FcEntity> seen(stored->TransformedClone(shift));
    PrimitiveSink sink(&graph_);
    seen->Draw(&sink);
  }
  EXPECT_EQ(graph_.GetBlockList().GetBlockCount(), blocks);

  // A plain pointer this time, as the copy is handed to the graph instead of being deleted at the
  // end of a scope.
  auto* copy = static_cast<FcDimension*>(source->TransformedClone(shift));
  graph_.AddEntityKeepLayer(copy);
  graph_.DrawEntity(copy);
  ASSERT_NE(copy->GetDimBlock(), nullptr);
  // The clone must not go on sharing the source's block, whose contents lie at the unshifted
  // place.
  EXPECT_NE(copy->GetDimBlock(), source->GetDimBlock());
  EXPECT_EQ(graph_.GetBlockList().GetBlockCount(), blocks + 1);
  EXPECT_NEAR(copy->GetMeasurement(), 10.0, 1e-9);
  ExpectPointNear(copy->GetDefPoint13(), {3, 4}, 1e-9);
}

// A grip drag previews a copy with the grip moved, and a grip copy is such
// a copy until it joins the drawing: neither may leave a block in the
// table. The copy that joins it gets its block, and measures what the
// dimension itself measures after the same move.
TEST_F(DimensionTransformTest, AGripMovedCopyBuildsItsBlockOnlyOnceItIsInTheDrawing) {
  struct Case {
    const char* name;
    std::function<FcDimension*()> make;
    int grip;
  };
  const Case cases[] = {
      {"rotated, second extension point",
       [] {
         auto* d = new FcDimRotate;
         d->SetDefPoint13({0, 0}), d->SetDefPoint14({10, 0}), d->SetDefPoint10({0, 5});
         return d;
       },
       1},
      {"radius, centre",
       [] {
         auto* d = new FcDimRadius;
         d->SetDefPoint10({2, 2}), d->SetDefPoint15({6, 5});
         return d;
       },
       1},
      {"three points, first end",
       [] {
         auto* d = new FcDim3PAng;
         d->SetDefPoint15({0, 0}), d->SetDefPoint13({10, 0}), d->SetDefPoint14({3, 10}), d->SetDefPoint10({4, 4});
         return d;
       },
       0},
      {"ordinate, feature",
       [] {
         auto* d = new FcDimOrdinate;
         d->SetMeasuresX(true);
         d->SetDefPoint13({5, 3}), d->SetDefPoint14({6, 5});
         return d;
       },
       0},
  };
  CurrentThreadSlot().graph = &graph_;
  struct SlotReset {
    ~SlotReset() { CurrentThreadSlot() = {}; }
  } reset;
  const FcPoint2d offset{2, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CIntArray grip = Indices({c.grip});
    FcDimension* source = Add(c.make());
    // Taken anew for each case, because the source and the joined copy of earlier cases have left
    // their blocks in the table.
    const int blocks = graph_.GetBlockList().GetBlockCount();
    for (int i = 0; i < 3; ++i) {
      std::unique_ptr<FcEntity> seen(source->Clone());
      seen->MoveGripPoints(grip, offset);
      PrimitiveSink sink(&graph_);
      seen->Draw(&sink);
    }
    EXPECT_EQ(graph_.GetBlockList().GetBlockCount(), blocks);

    auto* copy = static_cast<FcDimension*>(source->Clone());
    copy->MoveGripPoints(grip, offset);
    // Moving a grip must not build the block by itself, even before anything is drawn.
    EXPECT_EQ(graph_.GetBlockList().GetBlockCount(), blocks);
    graph_.AddEntityKeepLayer(copy);
    graph_.DrawEntity(copy);
    ASSERT_NE(copy->GetDimBlock(), nullptr);
    EXPECT_NE(copy->GetDimBlock(), source->GetDimBlock());
    EXPECT_EQ(graph_.GetBlockList().GetBlockCount(), blocks + 1);
    // The source is moved last: the previews and the copy are all cloned from its unmoved state,
    // and the block counts are finished by then.
    source->MoveGripPoints(grip, offset);
    EXPECT_NEAR(copy->GetMeasurement(), source->GetMeasurement(), 1e-9);
    ExpectPointNear(copy->GetDefPoint13(), source->GetDefPoint13(), 1e-9);
  }
}

}  // namespace
