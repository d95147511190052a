#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/linetype.h"
#include "display/display_chords.h"
#include "display/display_dashed_line.h"
#include "display/display_outlines.h"
#include "display/display_segments.h"
#include "display/list_blocks.h"
#include "display/primitive_builders.h"
#include "fonts/outline_numbers.h"
#include "fonts/point_chain.h"
#include "tests/support/heap_bytes.h"
#include "tests/support/stroke_glyph.h"
#include "tests/support/surface_fixture.h"

// The heap a regen's display list holds, counted in bytes: a drawing of
// many lines, points, dashes and text glyphs holds a list of that many primitives,
// and a few bytes more for each of them add up to megabytes.

namespace {

constexpr int kEntities = 500;

// Texts of this many glyphs, every glyph placed from the one outline.
constexpr int kGlyphsPerText = 12;

void AddText(FcDisplaySurface& surface, const std::shared_ptr<const PointChain>& glyph, FcHandle handle,
             double angle) {
  std::vector<PointChain> nodes(kGlyphsPerText + 2);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // The two nodes without a shape stand for spaces.
    if (i % 7 == 3) continue;
    FcMatrix2d placement;
    ScaleMatrix(0.02, 0.02, placement);
    FcMatrix2d turn;
    RotationMatrix(0.0, 0.0, angle, turn);
    MultiplyMatrix(placement, turn);
    // Away from the drawing's origin, as most texts stand.
    placement.c = 1000.0 + static_cast<double>(i) * 1.5;
    placement.f = static_cast<double>(handle % 100) * 3.0;
    nodes[i].CopyShape(glyph);
    nodes[i].Transform(placement);
  }
  AddPlacedOutlinesToSurface(&surface, nodes.data(), nodes.size(), handle, 0);
}

// Each case fills the surface with kEntities entities' primitives; the
// bytes they hold are held to a bound per entity that leaves room for the
// allocator's rounding but not for a field or a spare array more.
TEST(DisplayListBytesTest, EntitiesHoldTheirPrimitivesInFewBytes) {
  ASSERT_TRUE(CountingHeap());
  FcLineType dashed;
  ASSERT_TRUE(dashed.SetPattern("A,.5,-.25"));
  // One shape-font glyph: a stroke across the cell.
  const auto glyph = OneStrokeGlyph({60.0, 100.0});
  // The process lists its outlines in chunks made once, not per text.
  NumberOfOutline(*glyph);
  // The thread's chord tables are made by its first curve, once, whichever
  // test drew one first.
  {
    SurfaceFixture warm;
    AddCurveToSurface(&warm.surface, {5.0, 3.0}, 1.5, 1, 0);
  }
  // The pattern repeats every 19.05 units: a line of 2000 units has 105
  // dashes.
  constexpr std::size_t kDashes = 105;
  const struct {
    const char* name;
    std::function<void(FcDisplaySurface&, FcHandle)> add;
    std::size_t boundPerEntity;
  } cases[] = {
      // The line in a group that holds no array for further primitives,
      // nor room for one, and the line without device coordinates: its
      // ends are converted when it is drawn.
      {"solid line",
       [](FcDisplaySurface& surface, FcHandle handle) {
         surface.currentLinetype = nullptr;
         AddLineToSurface(&surface, {0, 1.0 * handle}, {100, 1.0 * handle}, 0, handle);
       },
       115},
      // The circle and the arc as their curve and the number of their
      // chords: the chords' points are made when they are drawn.
      {"circle",
       [](FcDisplaySurface& surface, FcHandle handle) {
         surface.currentLinetype = nullptr;
         AddCurveToSurface(&surface, {5.0, 3.0 * handle}, 1.5, handle, 0);
       },
       165},
      {"arc",
       [](FcDisplaySurface& surface, FcHandle handle) {
         surface.currentLinetype = nullptr;
         AddArcToSurface(&surface, {5.0, 3.0 * handle}, 40.0, 0.25, 3.0, handle, 0);
       },
       165},
      // The five segments of a thin closed polyline as one primitive
      // holding their six points in one block, not as five lines.
      {"closed polyline",
       [](FcDisplaySurface& surface, FcHandle handle) {
         surface.currentLinetype = nullptr;
         PolylineVertex vertices[5];
         const FcPoint2d corners[5] = {{1, 1.5}, {4, 1.5}, {4, 4}, {2, 5}, {1, 4}};
         for (int i = 0; i < 5; ++i) {
           vertices[i].x = corners[i].x;
           vertices[i].y = corners[i].y + 10.0 * handle;
           vertices[i].index = i;
         }
         AddWidePolylineToSurface(&surface, vertices, 5, true, handle);
       },
       215},
      // The point alone: its pixel is worked out when it is drawn.
      {"point",
       [](FcDisplaySurface& surface, FcHandle handle) { AddPointToSurface(&surface, {3.0, 1.0 * handle}, handle, 0); },
       100},
      // The line and its pattern: its dashes are laid out when it is drawn.
      {"dashed line",
       [&](FcDisplaySurface& surface, FcHandle handle) {
         surface.currentLinetype = &dashed;
         AddLineToSurface(&surface, {0, 1.0 * handle}, {2000, 1.0 * handle}, 0, handle);
       },
       180},
      // Each glyph its outline's 2-byte number and its x in 6 bytes: the
      // glyphs of a line share their y. Besides them, the primitive, the
      // glyph array's head and the index entry, each in a chunk of its own.
      {"text",
       [&](FcDisplaySurface& surface, FcHandle handle) { AddText(surface, glyph, handle, 0.0); },
       kGlyphsPerText * (sizeof(std::uint16_t) + 6) + 195},
      // The same, and the whole linear part of its glyphs' matrices: three
      // doubles in the glyph array, which take it two 16-byte steps on.
      {"rotated text",
       [&](FcDisplaySurface& surface, FcHandle handle) { AddText(surface, glyph, handle, 0.5); },
       kGlyphsPerText * (sizeof(std::uint16_t) + 6) + 195 + 2 * 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceFixture f;
    // The list and its index are reserved as a regen reserves them.
    f.surface.ReserveGroups(kEntities);
    const std::size_t before = HeapBytesInUse();
    const std::size_t cutBefore = BytesCutOnThisThread();
    for (int i = 1; i <= kEntities; ++i) c.add(f.surface, static_cast<FcHandle>(i));
    // The groups and primitives are cut from the list's blocks, which are
    // not the heap's: what they take is counted as cut.
    const std::size_t held = HeapBytesInUse() - before + (BytesCutOnThisThread() - cutBefore);
    ASSERT_EQ(f.surface.GetGroupCount(), kEntities);
    if (const auto* line = dynamic_cast<const FcDsDashedLine*>(f.surface.GetGroup(0)->GetPrimitive(0))) {
      std::size_t dashes = 0;
      line->ForEachPart([&](FcDsEntity& part) {
        if (const auto* strokes = dynamic_cast<const FcDsStrokes*>(&part)) dashes += strokes->GetStrokeCounts().size();
      });
      ASSERT_EQ(dashes, kDashes);
    }
    EXPECT_LE(held / kEntities, c.boundPerEntity);
  }
}

// A regen makes the groups and the most numerous primitives by the hundred
// thousand: they are cut from the list's blocks, and the heap is asked for
// nothing per entity once the list and its index have their room.
TEST(DisplayListBytesTest, GroupsAndTheirPrimitivesTakeNothingFromTheHeap) {
  ASSERT_TRUE(CountingHeap());
  const struct {
    const char* name;
    std::function<void(FcDisplaySurface&, FcHandle)> add;
    std::size_t cutPerEntity;
  } cases[] = {
      {"line",
       [](FcDisplaySurface& surface, FcHandle handle) {
         AddLineToSurface(&surface, {0, 1.0 * handle}, {100, 1.0 * handle}, 0, handle);
       },
       sizeof(FcDsGroupEnts) + sizeof(FcDsLine)},
      {"circle",
       [](FcDisplaySurface& surface, FcHandle handle) { AddCurveToSurface(&surface, {5.0, 3.0 * handle}, 1.5, handle, 0); },
       sizeof(FcDsGroupEnts) + sizeof(FcDsChords)},
      {"point",
       [](FcDisplaySurface& surface, FcHandle handle) { AddPointToSurface(&surface, {3.0, 1.0 * handle}, handle, 0); },
       sizeof(FcDsGroupEnts) + sizeof(FcDsPoint)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // What a thread makes once for its first entity of the kind (a
      // circle's table of chords) is not the list's.
      SurfaceFixture first;
      first.surface.currentLinetype = nullptr;
      c.add(first.surface, 1);
    }
    SurfaceFixture f;
    f.surface.currentLinetype = nullptr;
    f.surface.ReserveGroups(kEntities);
    const std::size_t before = HeapBytesInUse();
    const std::size_t cutBefore = BytesCutOnThisThread();
    for (int i = 1; i <= kEntities; ++i) c.add(f.surface, static_cast<FcHandle>(i));
    ASSERT_EQ(f.surface.GetGroupCount(), kEntities);
    EXPECT_LT((HeapBytesInUse() - before) / kEntities, 8u);
    EXPECT_EQ((BytesCutOnThisThread() - cutBefore) / kEntities, c.cutPerEntity);
  }
}

// The groups and the most numerous primitives: a field more on any of them
// costs 16 bytes each only once it crosses the allocator's next step, and
// the count above shows no more than that.
TEST(DisplayListBytesTest, GroupsAndMostNumerousPrimitivesKeepTheirSize) {
  const struct {
    const char* name;
    std::size_t size;
    std::size_t bound;
  } cases[] = {
      // One per entity: its primitive or their array, their count, the
      // flags and the handle.
      {"group", sizeof(FcDsGroupEnts), 24},
      // Pointer to its class, handle, part tag, cell, colour and flags.
      {"base", sizeof(FcDsEntity), 32},
      // The base and two points.
      {"line", sizeof(FcDsLine), 64},
      {"point", sizeof(FcDsPoint), 48},
      // The base, the box and the point array.
      {"polyline", sizeof(FcDsPolyline), 136},
      // The base, the box, the curve, its chords' count and the rarely
      // needed matrix.
      {"circle or arc", sizeof(FcDsChords), 120},
      // The base, the points' block, their count and which lay in view.
      {"run of segments", sizeof(FcDsSegments), 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LE(c.size, c.bound);
  }
}

}  // namespace
