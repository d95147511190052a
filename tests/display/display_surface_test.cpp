/*
 * Exercises the surface's list of groups, one per entity handle: how primitives are filed into it,
 * how it is ordered, removed from, searched, measured, exported and redrawn. Adding a primitive
 * finds or makes its entity's group, and an index from handle to position has to follow each
 * reordering and removal. Window and pick queries see only what a Redraw has marked as drawn, so
 * those tests redraw first, while extents cover groups off screen as well. Progress messages are
 * caught by a recording link in place of the real frame.
 */
#include "display/display_surface.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/resbuf.h"
#include "database/graph.h"
#include "database/sort_ents_table.h"
#include "display/drag_object.h"
#include "platform/frame_link.h"
#include "platform/program_settings.h"
#include "platform/recording_frame_link.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/surface_fixture.h"

namespace {

// The top bit is set, so a signed comparison would take this handle for a negative number and sort
// it before 1.
constexpr FcHandle kHighHandle = 0x8000000000000001ULL;

// A horizontal line from x = 10 to 20. Calling it again with the same handle adds to that entity's
// group and makes no second one.
void AddLine(FcDisplaySurface& surface, FcHandle handle, double y = 10) {
  surface.AddPrimitive(std::make_unique<FcDsLine>(handle, 0, FcPoint2d{10, y}, FcPoint2d{20, y}));
}

// Handles in list order, the order in which the groups are drawn; a later one lies on top.
std::vector<FcHandle> GroupOrder(FcDisplaySurface& surface) {
  std::vector<FcHandle> order;
  for (int i = 0; i < surface.GetGroupCount(); ++i) order.push_back(surface.GetGroup(i)->entityHandle);
  return order;
}

// The frame messages of a pass over a surface of `count` lines.
template <typename Pass>
std::vector<RecordingFrameLink::Call> FrameCallsOf(SurfaceFixture& f, int count, Pass pass) {
  // The link lives on this stack frame, so it must be unhooked before returning or the program
  // would keep a dangling pointer. It is already in place while the lines are added, so a message
  // sent by adding would be recorded too.
  RecordingFrameLink link;
  SetFrameLink(&link);
  for (int h = 1; h <= count; ++h) AddLine(f.surface, static_cast<FcHandle>(h));
  pass(f.surface);
  SetFrameLink(nullptr);
  return link.Calls();
}

TEST(DisplaySurfaceTest, GroupOrderFollowsTheDrawOrderMode) {
  FcSortEntsTable table;
  for (const FcHandle h : {1, 3, 5}) table.AddHandle(h);
  // The table now reads 5, 1, 3. The high handle is not in it and is expected after the listed
  // ones.
  table.MoveEntityBefore(5, 1);
  struct Case {
    const char* name;
    int mode;
    const FcSortEntsTable* table;
    std::vector<FcHandle> expected;
  };
  const Case cases[] = {
      {"appended", 0, nullptr, {5, kHighHandle, 3, 1}},
      {"by handle, unsigned", 1, nullptr, {1, 3, 5, kHighHandle}},
      {"by draw-order table", 2, &table, {5, 1, 3, kHighHandle}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceFixture f;
    f.surface.BeginDraw(c.mode, c.table);
    for (const FcHandle h : {FcHandle{5}, kHighHandle, FcHandle{3}, FcHandle{1}}) AddLine(f.surface, h);
    f.surface.EndDraw();
    EXPECT_EQ(GroupOrder(f.surface), c.expected);
    // The index must agree with the list after sorting; positions noted while the lines were being
    // added would be wrong in the two sorted modes.
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(f.surface.FindHandleIndex(c.expected[i]), static_cast<int>(i));
    }
  }
}

TEST(DisplaySurfaceTest, NewGroupGoesOnTopUntilResorted) {
  SurfaceFixture f;
  f.surface.BeginDraw(1, nullptr);
  AddLine(f.surface, 4);
  AddLine(f.surface, 9);
  f.surface.EndDraw();
  // A second pass in mode 0 appends 6 behind 4 and 9 without disturbing them. Resorting with no
  // table then goes by handle, which shifts 9 from position 1 to 2, and the index has to follow.
  f.surface.BeginDraw(0, nullptr);
  AddLine(f.surface, 6);
  f.surface.EndDraw();
  EXPECT_EQ(GroupOrder(f.surface), (std::vector<FcHandle>{4, 9, 6}));
  f.surface.ResortGroups(nullptr);
  EXPECT_EQ(GroupOrder(f.surface), (std::vector<FcHandle>{4, 6, 9}));
  EXPECT_EQ(f.surface.FindHandleIndex(9), 2);
}

TEST(DisplaySurfaceTest, PrimitivesFileIntoTheirEntitysGroup) {
  SurfaceFixture f;
  f.surface.BeginDraw(0, nullptr);
  AddLine(f.surface, 1);
  AddLine(f.surface, 1);
  AddLine(f.surface, 2);
  // A block reference: its contents carry their own handles.
  f.surface.OpenGroup(10);
  // While the depth is above zero, primitives go into the group opened last, whatever handle they
  // carry. Handle 11 thus gets no group of its own but stays on the primitive, along with the
  // insert cell, so a pick can still name the nested entity.
  f.surface.nestingDepth = 1;
  f.surface.insertCell = 4;
  AddLine(f.surface, 11);
  f.surface.nestingDepth = 0;
  f.surface.EndDraw();
  ASSERT_EQ(GroupOrder(f.surface), (std::vector<FcHandle>{1, 2, 10}));
  EXPECT_EQ(f.surface.GetGroup(0)->GetCount(), 2);
  const FcDsEntity& nested = *f.surface.GetGroup(2)->GetPrimitive(0);
  EXPECT_EQ(nested.entityHandle, 11u);
  EXPECT_EQ(nested.insertCell, 4);
}

TEST(DisplaySurfaceTest, RemovedDisplayKeepsItsPlaceUnlessDrawOrderCtlIsZero) {
  struct Case {
    const char* value;
    std::vector<FcHandle> expected;
  };
  // With "0" a removed entity that is added again goes to the end of the list; otherwise it
  // returns to its old place. "0x" must not be read as zero, so parsing just the leading digits
  // would break the last case.
  const Case cases[] = {{"0", {2, 3, 1}}, {"3", {1, 2, 3}}, {"0x", {1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    FcGraph graph;
    FcResBuf value;
    value.SetString(c.value);
    graph.SetSysVar("DrawOrderCtl", value);
    // The surface is given a pointer to the graph, so the graph is declared first and is destroyed
    // last.
    SurfaceFixture f(&graph);
    for (const FcHandle h : {1, 2, 3}) AddLine(f.surface, h);
    f.surface.RemoveGroup(1);
    AddLine(f.surface, 1);
    EXPECT_EQ(GroupOrder(f.surface), c.expected);
  }
}

TEST(DisplaySurfaceTest, ManyRemovalsKeepOrderAndIndex) {
  FcGraph graph;
  FcResBuf value;
  value.SetString("0");
  graph.SetSysVar("DrawOrderCtl", value);
  SurfaceFixture f(&graph);
  constexpr FcHandle kCount = 5000;
  for (FcHandle h = 1; h <= kCount; ++h) AddLine(f.surface, h);
  // Leaves the 1000 multiples of 5 in order at positions 0 to 999, so 5 comes first and 5000 is at
  // 999. Handle 7, added again under "0", lands behind them at 1000.
  for (FcHandle h = 1; h <= kCount; ++h) {
    if (h % 5 != 0) f.surface.RemoveGroup(h);
  }
  AddLine(f.surface, 7);
  ASSERT_EQ(f.surface.GetGroupCount(), static_cast<int>(kCount / 5 + 1));
  EXPECT_EQ(f.surface.GetGroup(0)->entityHandle, 5u);
  EXPECT_EQ(f.surface.GetGroup(static_cast<int>(kCount / 5))->entityHandle, 7u);
  EXPECT_EQ(f.surface.FindHandleIndex(kCount), static_cast<int>(kCount / 5 - 1));
  EXPECT_EQ(f.surface.FindHandleIndex(4), -1);
}

TEST(DisplaySurfaceTest, CrossingGroupsComeNearestFirstAndTiesInListOrder) {
  SurfaceFixture f;
  // Horizontal lines at the heights, picked at (15, 10).
  for (const auto& [handle, y] : std::vector<std::pair<FcHandle, double>>{{1, 13}, {2, 10.5}, {3, 10}, {4, 7}, {5, 10}})
    AddLine(f.surface, handle, y);
  AddLine(f.surface, 6, 40);  // outside the box
  f.surface.Redraw();
  // Distances from y = 10 are 3, 0.5, 0, 3 and 0 for handles 1 to 5. Handles 3 and 5 tie at 0 and
  // 1 and 4 tie at 3, and each tie keeps list order, giving 3, 5, 2, 1, 4.
  EXPECT_EQ(f.surface.CollectCrossingNearestFirst({15, 10}, 4, 24), (std::vector<FcHandle>{3, 5, 2, 1, 4}));
  // With 0 as the last argument the hits are not ranked by distance and come back in list order.
  EXPECT_EQ(f.surface.CollectCrossingNearestFirst({15, 10}, 4, 0), (std::vector<FcHandle>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(f.surface.CollectCrossingNearestFirst({15, 25}, 4, 24).empty());
}

TEST(DisplaySurfaceTest, QueriesOverDrawnGroups) {
  SurfaceFixture f;
  AddLine(f.surface, 1, 10);
  AddLine(f.surface, 2, 100);
  AddLine(f.surface, 3, 1000);  // off screen
  f.surface.Redraw();
  EXPECT_EQ(f.surface.CollectOnScreen(), (std::vector<FcHandle>{1, 2}));
  EXPECT_EQ(f.surface.CollectInsideWindow({0, 0}, {50, 50}), (std::vector<FcHandle>{1}));
  // The window is one unit wide and cuts both lines between their ends, so a test of end points
  // alone would miss them.
  EXPECT_EQ(f.surface.CollectCrossingWindow({15, 0}, {16, 200}), (std::vector<FcHandle>{1, 2}));
  FcPoint2d min;
  FcPoint2d max;
  ASSERT_TRUE(f.surface.GetExtents(min, max));
  // The line at 1000 was never on screen but still counts towards the extents.
  EXPECT_DOUBLE_EQ(max.y, 1000);
  EXPECT_EQ(f.surface.HighlightGroup(true, 2), 1);
  EXPECT_LT(f.surface.HighlightGroup(true, 99), 0);
}

// A large list is measured in runs of groups on several threads: the box
// is the whole list's, whichever run holds each of its edges and however
// many threads share the runs.
TEST(DisplaySurfaceTest, ExtentsOfALargeListTakeEveryRun) {
  // 6149 lines. Counted off in runs of 2048, handle 7, with the lowest y, falls in the first run,
  // 3000, with the highest, in the second, and the last handle, with the lowest x, among the five
  // left over. Losing any of those runs, or merging them wrongly, moves an edge of the box.
  constexpr int kLines = 3 * 2048 + 5;
  for (const int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    SurfaceFixture f;
    f.surface.redrawThreads = threads;
    for (int h = 1; h <= kLines; ++h) {
      const double y = h == 7 ? -40.0 : h == 3000 ? 5000.0 : h / 10.0;
      const double x = h == kLines ? -250.0 : 0.0;
      f.surface.AddPrimitive(std::make_unique<FcDsLine>(static_cast<FcHandle>(h), 0, FcPoint2d{x, y},
                                                        FcPoint2d{x + 30.0, y}));
    }
    FcPoint2d min;
    FcPoint2d max;
    ASSERT_TRUE(f.surface.GetExtents(min, max));
    EXPECT_EQ(min.x, -250.0);
    EXPECT_EQ(min.y, -40.0);
    EXPECT_EQ(max.x, 30.0);
    EXPECT_EQ(max.y, 5000.0);
  }
}

TEST(DisplaySurfaceTest, ExportReportsProgressAboveAThousandGroups) {
  // The limit itself is still silent: 1000 groups send no message, 1001 do. The paint calls on the
  // device are expected in both cases.
  for (const int count : {1000, 1001}) {
    SCOPED_TRACE(count);
    SurfaceFixture f;
    const std::vector<RecordingFrameLink::Call> calls =
        FrameCallsOf(f, count, [](FcDisplaySurface& surface) { surface.Export("out.svg"); });
    if (count == 1000) {
      EXPECT_TRUE(calls.empty());
    } else {
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.front().text, "Exporting");
      EXPECT_EQ(calls.back().message, FrameMessage::kProgressEnd);
    }
    EXPECT_EQ(f.device->calls.front(), "BeginPaint out.svg 0");
    EXPECT_EQ(f.device->calls.back(), "EndPaint");
  }
}

// Each drawn group, highlighted ones too, counts towards the percentage.
TEST(DisplaySurfaceTest, RedrawReportsProgressOnlyAboveTheThreshold) {
  ProgramSettingsGuard guard;
  GetProgramSettings().redraw_progress_threshold = 5;
  for (const int count : {5, 6}) {
    SCOPED_TRACE(count);
    SurfaceFixture f;
    const std::vector<RecordingFrameLink::Call> calls = FrameCallsOf(f, count, [](FcDisplaySurface& surface) {
      surface.HighlightGroup(true, 2);
      surface.Redraw();
    });
    if (count == 5) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    // Six groups give eight messages: the start, one position per group and the end. The entry at
    // index 6 is therefore the last position and must read 100 percent, which also requires the
    // highlighted group to be counted.
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(count + 2));
    EXPECT_EQ(calls.front().message, FrameMessage::kProgressStart);
    EXPECT_EQ(calls.front().text, "Redrawing");
    EXPECT_EQ(calls[count].message, FrameMessage::kProgressPosition);
    EXPECT_EQ(calls[count].percent, 100);
    EXPECT_EQ(calls.back().message, FrameMessage::kProgressEnd);
  }
}

// A drag preview collects into its own group for the overlay: it neither
// paints nor touches the temporary entity's image.
TEST(DisplaySurfaceTest, DragPreviewLeavesTheDeviceAndTheTemporaryImageAlone) {
  SurfaceFixture f;
  // While this is set, a primitive goes to the temporary group and not to the list. It is switched
  // off again before the preview, so that whatever the drag collects has to find its own group.
  f.surface.temporaryCollecting = true;
  AddLine(f.surface, 1);
  f.surface.temporaryCollecting = false;
  f.surface.Redraw();
  f.device->calls.clear();
  FcDragObject drag;
  drag.mode = 1;
  f.surface.DragPreview(&drag, {0, 0}, 0);
  EXPECT_TRUE(f.device->calls.empty());
  EXPECT_EQ(f.surface.GetTemporaryGroup().GetCount(), 1);
  EXPECT_TRUE(f.surface.GetPreviewGroup().IsEmpty());
}

}  // namespace
