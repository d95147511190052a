/*
 * Checks the grip points that entities report and, for raster images, what dragging them does. The
 * first test builds an entity from each row of a table of factories and compares its grips with
 * the expected points by index. The second moves chosen grips of a fresh picture and reads the
 * grips back as its corners. Rays and construction lines take their grip length from the drawing
 * in the thread slot, so the first test sets it both to measure that length and to ask for grips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/graph.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/shapes/face3d.h"
#include "entities/shapes/line.h"
#include "entities/shapes/point_entity.h"
#include "entities/polylines/polyline.h"
#include "entities/blocks/raster_image.h"
#include "entities/curves/ray.h"
#include "entities/shapes/solid.h"
#include "entities/shapes/trace.h"
#include "entities/curves/xline.h"
#include "platform/thread_slot.h"
#include "tests/support/entity_record_support.h"
#include "tests/support/point_expect.h"

namespace {

// The third point lies above the first, not the second, so the order is not a walk round the
// outline; grips handed out in outline order would fail at index 2.
const FcCornerEntity::Corners kCorners = {FcPoint2d{0, 0}, FcPoint2d{4, 0}, FcPoint2d{0, 3}, FcPoint2d{4, 3}};

template <typename Entity>
std::unique_ptr<FcEntity> WithCorners() {
  auto entity = std::make_unique<Entity>();
  entity->SetCorners(kCorners);
  return entity;
}

template <typename Entity>
std::unique_ptr<FcEntity> Unbounded(FcPoint2d base, FcPoint2d direction) {
  auto entity = std::make_unique<Entity>();
  entity->SetBasePoint(base);
  entity->SetDirection(direction);
  return entity;
}

// A picture 10 wide and 5 high with its insertion point at the origin.
std::unique_ptr<FcRasterImage> Picture() {
  auto image = std::make_unique<FcRasterImage>();
  image->SetInsertionPoint({0, 0});
  image->SetVectors({1, 0}, {0, 1});
  image->SetPixelSize(10, 5);
  return image;
}

// What the view shows as grips is what each kind hands out, in the order
// the grip indices count; a kind that left one out, or swapped two, would
// have the wrong point move when its grip is dragged.
TEST(GripListsTest, EachKindGivesItsGripsInIndexOrder) {
  // Rays and construction lines size their grips by the drawing's view.
  FcGraph drawing;
  // The slot must hold the drawing while the length is read; it is cleared afterwards because it
  // would otherwise keep pointing at this local object.
  CurrentThreadSlot().graph = &drawing;
  const double length = FcRay().GripLength();
  CurrentThreadSlot().graph = nullptr;
  const double diagonal = std::sqrt(2.0);
  struct Case {
    const char* kind;
    std::function<std::unique_ptr<FcEntity>()> make;
    std::vector<FcPoint2d> grips;
  };
  const Case cases[] = {
      {"line: start, middle, end",
       [] {
         auto line = std::make_unique<FcLine>();
         line->SetStartPoint({0, 0});
         line->SetEndPoint({4, 2});
         return std::unique_ptr<FcEntity>(std::move(line));
       },
       {{0, 0}, {2, 1}, {4, 2}}},
      {"point: its location",
       [] {
         auto point = std::make_unique<FcPointEnt>();
         point->SetLocation({3, 4});
         return std::unique_ptr<FcEntity>(std::move(point));
       },
       {{3, 4}}},
      {"solid: corners in stored order", WithCorners<FcSolid>, {kCorners.begin(), kCorners.end()}},
      {"trace: corners in stored order", WithCorners<FcTrace>, {kCorners.begin(), kCorners.end()}},
      {"face: corners in stored order", WithCorners<Fc3DFace>, {kCorners.begin(), kCorners.end()}},
      {"ray: base, then one grip length along", [] { return Unbounded<FcRay>({1, 1}, {0, 1}); },
       {{1, 1}, {1, 1 + length}}},
      {"construction line: base, then both ways", [] { return Unbounded<FcXLine>({1, 1}, {1, 0}); },
       {{1, 1}, {1 + length, 1}, {1 - length, 1}}},
      {"circle: centre, then the quadrants from angle 0",
       [] {
         auto circle = std::make_unique<FcCircle>();
         circle->SetCenter({1, 1});
         circle->SetRadius(2);
         return std::unique_ptr<FcEntity>(std::move(circle));
       },
       {{1, 1}, {3, 1}, {1, 3}, {-1, 1}, {1, -1}}},
      {"arc: start, middle, end",
       [] {
         auto arc = std::make_unique<FcArc>();
         arc->SetCenter({0, 0});
         arc->SetRadius(2);
         arc->SetStartAngle(0);
         // Half of pi, so the middle of the arc lies at 45 degrees: 2 * cos(pi/4) is the square
         // root of 2 in both coordinates.
         arc->SetEndAngle(std::acos(-1.0) / 2);
         return std::unique_ptr<FcEntity>(std::move(arc));
       },
       {{2, 0}, {diagonal, diagonal}, {0, 2}}},
      {"polyline: each vertex followed by its arc's midpoint",
       [] {
         // A bulge of 1 is a counter-clockwise half circle: over the chord from (0, 0) to (10, 0)
         // its radius is 5, so its middle is (5, -5). The straight segment adds no midpoint, which
         // leaves four grips for three vertices.
         auto polyline = std::make_unique<FcPolyline>();
         polyline->AppendVertex({0, 0}, 0, 0, 1);
         polyline->AppendVertex({10, 0}, 0, 0, 0);
         polyline->AppendVertex({10, 10}, 0, 0, 0);
         return std::unique_ptr<FcEntity>(std::move(polyline));
       },
       {{0, 0}, {5, -5}, {10, 0}, {10, 10}}},
      {"image: the four corners from the insertion point round", [] { return std::unique_ptr<FcEntity>(Picture()); },
       {{0, 0}, {10, 0}, {10, 5}, {0, 5}}},
  };
  // With a length of zero the expected ray grips would fall on the base point too, and the
  // comparison would say nothing about direction.
  ASSERT_GT(length, 0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::unique_ptr<FcEntity> entity = c.make();
    CurrentThreadSlot().graph = &drawing;
    const std::vector<FcPoint2d> grips = GripsOf(*entity);
    // Cleared before the size assertion, which returns from the test on failure and would
    // otherwise leave the slot pointing at a destroyed drawing.
    CurrentThreadSlot().graph = nullptr;
    ASSERT_EQ(grips.size(), c.grips.size());
    for (std::size_t i = 0; i < grips.size(); ++i) ExpectPointNear(grips[i], c.grips[i], 1e-9, std::to_string(i));
  }
}

// A dragged corner scales the picture about the opposite corner; all four
// corners together move it; a corner dropped on the frame changes nothing.
TEST(GripListsTest, ImageCornerGripsScaleAboutTheOppositeCorner) {
  struct Case {
    const char* name;
    std::initializer_list<int> indices;
    FcPoint2d offset;
    std::vector<FcPoint2d> corners;
  };
  // The larger of the two side ratios sets the scale. Dragging (0, 0) to (4, 1) leaves 6 of 10
  // across and 4 of 5 up, so 0.8 wins and the picture becomes 8 by 4, with its first corner at (2,
  // 1). Dragging (10, 0) to (10, 2) gives 1 and 0.6, so the size stays.
  const Case cases[] = {
      {"far corner dragged outwards doubles it", {2}, {10, 0}, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}},
      {"first corner dragged inwards, nearer the lower edge", {0}, {4, 1}, {{2, 1}, {10, 1}, {10, 5}, {2, 5}}},
      {"all four move it", {0, 1, 2, 3}, {3, 4}, {{3, 4}, {13, 4}, {13, 9}, {3, 9}}},
      {"a corner dropped on the frame", {1}, {0, 2}, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<FcRasterImage> image = Picture();
    const CIntArray indices = Indices(c.indices);
    EXPECT_EQ(image->MoveGripPoints(indices, c.offset), indices.count);
    const std::vector<FcPoint2d> grips = GripsOf(*image);
    ASSERT_EQ(grips.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) ExpectPointNear(grips[i], c.corners[i], 1e-9, std::to_string(i));
  }
}

}  // namespace
