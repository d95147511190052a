/*
 * Tests how a drawing keeps its display surface up to date: a shown entity has a group in the
 * surface's list, in drawing order, and regenerating, redrawing, undoing and layer changes alter
 * that list or the flags of its groups. Requests to the view arrive through a link function and
 * are gathered in a shared list, while the frame link records progress messages. The later tests
 * export windows of a drawing, checking failures and that an export in parts writes the same file
 * as one made at once.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/entity_sets.h"
#include "database/graph_view_link.h"
#include "database/undo_refresh.h"
#include "database/viewport.h"
#include "database/sort_ents_table.h"
#include "display/display_surface.h"
#include "export/export_device.h"
#include "export/svg_export.h"
#include "tests/support/export_test_support.h"
#include "tests/support/line_drawing.h"

namespace {

// Static because the link is a plain function, which has no fixture to write to. The list outlives
// each test, so the fixture empties it on construction.
std::vector<FcViewRequest>& ViewRequests() {
  static std::vector<FcViewRequest> requests;
  return requests;
}

void RecordViewRequest(FcGraph&, FcViewRequest request) { ViewRequests().push_back(request); }

class GraphDisplayTest : public LineDrawingTest {
 protected:
  GraphDisplayTest() {
    ViewRequests().clear();
    SetViewRequestLink(RecordViewRequest);
  }
  // The link outlives the fixture too, so it is taken away before other tests can reach the
  // recorder.
  ~GraphDisplayTest() override { SetViewRequestLink(nullptr); }

  FcDisplaySurface& Surface() { return *graph.GetDisplaySurface(); }

  // Handles in list order, where a later group is drawn on top of an earlier one.
  std::vector<FcHandle> GroupHandles() {
    std::vector<FcHandle> handles;
    for (int i = 0; i < Surface().GetGroupCount(); ++i) handles.push_back(Surface().GetGroup(i)->entityHandle);
    return handles;
  }
};

TEST_F(GraphDisplayTest, RegenFillsOneGroupPerEntityInDrawOrder) {
  const FcLine* first = AddLine({0, 0}, {10, 0});
  const FcLine* second = AddLine({0, 5}, {10, 5});
  const FcLine* third = AddLine({0, 9}, {10, 9});
  // The table ends up as first, second, third; moving the third to place 0 gives third, first,
  // second.
  graph.AddToDrawOrder(first->GetHandle(), true);
  FcSortEntsTable& order = *graph.GetCurrentBlock()->GetSortEntsTable();
  order.AddHandle(second->GetHandle());
  order.AddHandle(third->GetHandle());
  order.MoveEntityBefore(third->GetHandle(), 0);
  // Drops what adding the lines may have reported, so that the first call seen is the start of the
  // regen.
  frame.Clear();

  graph.Regen();

  EXPECT_EQ(GroupHandles(), (std::vector<FcHandle>{third->GetHandle(), first->GetHandle(), second->GetHandle()}));
  for (int i = 0; i < Surface().GetGroupCount(); ++i) EXPECT_EQ(Surface().GetGroup(i)->GetCount(), 1);
  const std::vector<RecordingFrameLink::Call> calls = frame.Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front().message, FrameMessage::kProgressStart);
  EXPECT_EQ(calls.front().text, "Regenerating...");
  EXPECT_EQ(calls.back().message, FrameMessage::kProgressEnd);
  // The request list is not emptied after the lines are added, so this also shows that adding them
  // asks for nothing.
  EXPECT_EQ(ViewRequests(), std::vector<FcViewRequest>{FcViewRequest::kRedrawNow});
}

TEST_F(GraphDisplayTest, RegenPostsAtMostSeventyFivePercentages) {
  // More entities than the 75 reports allowed, so one report for each entity would fail.
  for (int i = 0; i < 300; ++i) AddLine({0, double(i)}, {10, double(i)});
  frame.Clear();
  graph.Regen();
  int reports = 0;
  int last = -1;
  for (const RecordingFrameLink::Call& call : frame.Calls()) {
    if (call.message != FrameMessage::kProgressPosition) continue;
    EXPECT_TRUE(call.posted);
    EXPECT_GT(call.percent, last);
    last = call.percent;
    ++reports;
  }
  EXPECT_GT(reports, 0);
  EXPECT_LE(reports, 75);
}

TEST_F(GraphDisplayTest, LayerStateDecidesWhatRegenShows) {
  const FcLine* shown = AddLine({0, 0}, {10, 0});
  const FcLine* off = AddLine({0, 5}, {10, 5}, "Off");
  AddLine({0, 9}, {10, 9}, "Frozen");
  FcLine* invisible = AddLine({0, 12}, {10, 12});
  invisible->SetInvisible(1);
  graph.GetLayerList().FindByName("Off")->SetOn(false);
  graph.GetLayerList().FindByName("Frozen")->SetFrozen(true);

  graph.Regen();

  // A layer that is off keeps its group, only hidden; the frozen layer and the invisible entity
  // get no group. That is why turning the layer on below needs a repaint and no regen.
  EXPECT_EQ(GroupHandles(), (std::vector<FcHandle>{shown->GetHandle(), off->GetHandle()}));
  EXPECT_TRUE(Surface().GetGroup(0)->visible);
  EXPECT_FALSE(Surface().GetGroup(1)->visible);

  graph.GetLayerList().FindByName("Off")->SetOn(true);
  ViewRequests().clear();
  graph.UpdateLayerDisplay();
  EXPECT_TRUE(Surface().GetGroup(1)->visible);
  EXPECT_EQ(ViewRequests(), std::vector<FcViewRequest>{FcViewRequest::kRepaint});
}

TEST_F(GraphDisplayTest, RedrawingAnEntityKeepsItsPlace) {
  const FcLine* first = AddLine({0, 0}, {10, 0});
  const FcLine* second = AddLine({0, 5}, {10, 5});
  // No regen has run: adding an entity draws its group at once.
  EXPECT_EQ(GroupHandles(), (std::vector<FcHandle>{first->GetHandle(), second->GetHandle()}));

  graph.RedrawEntity(graph.GetCurrentEntitySet()->GetAt(0));
  EXPECT_EQ(GroupHandles(), (std::vector<FcHandle>{first->GetHandle(), second->GetHandle()}));
  // The new primitives replace the old ones instead of joining them.
  EXPECT_EQ(Surface().GetGroup(0)->GetCount(), 1);
}

// With DrawOrderCtl 0 an edit takes the entity's group out of the list and
// draws it anew on top; the edit undone draws it back in its place, where
// a regen draws it.
TEST_F(GraphDisplayTest, AnUndoneEditIsDrawnInItsPlaceWithDrawOrderCtlZero) {
  FcResBuf value;
  value.SetString("0");
  graph.SetSysVar("DrawOrderCtl", value);
  FcLine* first = AddLine({0, 0}, {10, 0});
  const FcLine* second = AddLine({0, 5}, {10, 5});
  const FcLine* third = AddLine({0, 9}, {10, 9});
  // Stands for the edit: with the setting at 0 the group moves to the end of the list.
  graph.RedrawEntity(first);
  ASSERT_EQ(GroupHandles(), (std::vector<FcHandle>{second->GetHandle(), third->GetHandle(), first->GetHandle()}));

  FcEntitySets undone(1);
  undone.Add(first);
  RedrawUndoneEntities(graph, undone);
  EXPECT_EQ(GroupHandles(), (std::vector<FcHandle>{first->GetHandle(), second->GetHandle(), third->GetHandle()}));
  EXPECT_EQ(Surface().GetGroup(0)->GetCount(), 1);
}

TEST_F(GraphDisplayTest, HighlightingMarksTheEntitiesGroups) {
  FcLine* first = AddLine({0, 0}, {10, 0});
  AddLine({0, 5}, {10, 5});
  FcEntitySets chosen(8);
  chosen.Add(first);

  graph.HighlightEntities(true, &chosen);
  EXPECT_TRUE(Surface().GetGroup(0)->highlighted);
  EXPECT_FALSE(Surface().GetGroup(1)->highlighted);
  graph.HighlightEntities(false, &chosen);
  EXPECT_FALSE(Surface().GetGroup(0)->highlighted);
  // Nothing is checked here beyond the call coming back with a null set.
  graph.HighlightEntities(true, nullptr);
}

TEST_F(GraphDisplayTest, RedrawRegeneratesOnlyAfterAFarZoom) {
  AddLine({0, 0}, {10, 0});
  graph.Regen();
  ViewRequests().clear();
  graph.Redraw();
  EXPECT_EQ(ViewRequests(), std::vector<FcViewRequest>{FcViewRequest::kRepaint});

  // Changes the scale by a factor of 300, enough for the next Redraw to regenerate. NeedsRegen is
  // false afterwards because it did.
  Surface().ZoomScale(1.0 / 300.0);
  ViewRequests().clear();
  graph.Redraw();
  EXPECT_EQ(ViewRequests(), std::vector<FcViewRequest>{FcViewRequest::kRedrawNow});
  EXPECT_FALSE(Surface().NeedsRegen());
}

TEST_F(GraphDisplayTest, PrintingAWindowWithoutExtentFails) {
  // The first window has no width and the second no height; both are refused without a line in the
  // history.
  EXPECT_FALSE(graph.PrintWindow(nullptr, 100, 100, 0, 0, 0, 0, {5, 0}, {5, 10}, 1.0, 300));
  EXPECT_FALSE(graph.PrintWindow(nullptr, 100, 100, 0, 0, 0, 0, {0, 5}, {10, 5}, 1.0, 300));
  EXPECT_TRUE(frame.HistoryLines().empty());
}

TEST_F(GraphDisplayTest, TheViewportSetsAndReadsTheSurfacesWindow) {
  FcViewport record;
  record.viewCentre = {50, 50};
  record.viewHeight = 100;
  record.aspectRatio = 1;
  record.ApplyToGraph(graph);

  // Widened to the 90 x 120 pixels of the drawing's surface.
  FcViewport captured;
  captured.CaptureFromGraph(graph);
  EXPECT_DOUBLE_EQ(captured.viewCentre.x, 50);
  EXPECT_DOUBLE_EQ(captured.viewCentre.y, 50);
  // The width of 100 has to fit in 90 pixels, so the 120 pixels of height show 100 / 90 x 120,
  // about 133 units.
  EXPECT_DOUBLE_EQ(captured.viewHeight, 100.0 / 90 * 120);
  EXPECT_DOUBLE_EQ(captured.aspectRatio, 0.75);
}

}  // namespace

// An export whose file cannot be written reports the failure and why; one
// that can be written reports success.
TEST_F(GraphDisplayTest, ExportWindowReportsWhetherTheFileWasWritten) {
  AddLine({0, 0}, {10, 10});
  const std::string folder = ::testing::TempDir();
  EXPECT_TRUE(graph.ExportWindow({0, 0}, {10, 10}, std::make_unique<FcEpsExportDevice>(), 200, 200,
                                 folder + "/export_ok.eps"));
  // The optional last argument receives the reason. The export takes its device over, so this
  // attempt gets a new one.
  std::string failure;
  EXPECT_FALSE(graph.ExportWindow({0, 0}, {10, 10}, std::make_unique<FcEpsExportDevice>(), 200, 200,
                                  folder + "/no/such/folder/export.eps", &failure));
  EXPECT_EQ(failure, "the folder does not exist");
}

// A device that fails part-way through an export, of a small drawing drawn
// whole or a large one drawn part by part, fails the export with its error:
// the file at the path stays as it was and the progress display ends.
TEST_F(GraphDisplayTest, ExportWindowFailsWithADeviceThatFailsPartWay) {
  for (const int lines : {100, 1000}) {
    SCOPED_TRACE(std::to_string(lines) + " lines");
    // The second round starts with the 100 lines of the first and adds 900. The count serves as
    // the index, so y stays below 10 and the lines stay inside the exported window.
    while (graph.GetCurrentEntitySet()->GetCount() < lines) {
      const double y = graph.GetCurrentEntitySet()->GetCount() * 0.01;
      AddLine({0, y}, {10, y + 0.005})->SetColor(static_cast<std::int16_t>(1 + lines % 7));
    }
    ExpectFailedExportLeavesNoFile("plan.eps", "an earlier export", [&](const std::string& path) {
      frame.Clear();
      // The failure point grows with the line count, to fall part-way in either size. The
      // exception passes through to the caller instead of becoming a false result.
      EXPECT_THROW(graph.ExportWindow({0, 0}, {10, 10}, std::make_unique<FailsPartWay<FcEpsExportDevice>>(lines / 2),
                                      1000, 1000, path),
                   std::bad_alloc);
      // Starts less ends: zero shows that the progress display was closed although the export
      // threw.
      int progressShown = 0;
      for (const RecordingFrameLink::Call& call : frame.Calls()) {
        if (call.message == FrameMessage::kProgressStart) ++progressShown;
        if (call.message == FrameMessage::kProgressEnd) --progressShown;
      }
      EXPECT_EQ(progressShown, 0);
    });
  }
}

// A drawing of more entities than an export regenerates at a time goes to
// every device part by part; the file is the one the whole list, regenerated
// first and exported at once, makes: no entity lost, doubled or out of order
// where one part ends and the next begins, and a device that keeps an open
// path, a colour or a compressed stream across groups keeps it across parts.
TEST_F(GraphDisplayTest, LargeExportWritesWhatTheWholeListWrites) {
  constexpr int kLines = 70000;
  // 70 columns of 1000 lines, by integer division, all inside the 100 by 100 window. The colour
  // changes every 9000 lines, so a run of one colour can cross from one part to the next.
  for (int i = 0; i < kLines; ++i) {
    const double y = (i % 1000) * 0.1;
    AddLine({i / 1000 * 1.0, y}, {i / 1000 * 1.0 + 0.5, y + 0.05})->SetColor(static_cast<std::int16_t>(1 + i / 9000));
  }
  struct Case {
    const char* extension;
    // A factory, because each case exports twice and each export uses up its device.
    std::function<std::unique_ptr<FcDisplayDevice>()> make;
  };
  const Case cases[] = {
      {"svg", [] { return std::make_unique<FcSVGExportDevice>(); }},
      {"svgz",
       [] {
         auto device = std::make_unique<FcSVGExportDevice>();
         device->compressed = true;
         return device;
       }},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    const std::string inParts = folder.File(std::string("parts.") + c.extension);
    ASSERT_TRUE(graph.ExportWindow({0, 0}, {100, 100}, c.make(), 1000, 1000, inParts));

    const std::string whole = folder.File(std::string("whole.") + c.extension);
    FcDisplaySurface surface(&graph);
    surface.SetDevice(c.make());
    // Device size and window repeat those of the export above; otherwise the two files could not
    // be expected to match.
    surface.SetDeviceSize(1000, 1000);
    surface.ZoomWindow({0, 0}, {100, 100});
    graph.RegenToSurface(surface);
    ASSERT_EQ(surface.GetGroupCount(), kLines);
    surface.Export(whole, 1, true);

    const std::string written = ReadWholeFile(inParts);
    // Keeps two empty files from passing as equal.
    EXPECT_GT(written.size(), 1'000u);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the contents of both files on a
    // mismatch.
    EXPECT_TRUE(written == ReadWholeFile(whole));
  }
}
