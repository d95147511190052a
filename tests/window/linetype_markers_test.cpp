#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "commands/dialogs/ent_prop_dlg.h"
#include "commands/dialogs/linetype_dlg.h"
#include "commands/dialogs/purge_dlg.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/linetype_name.h"
#include "entities/shapes/line.h"
#include "files/drawing_file.h"
#include "shell/entity_select_filter.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/corpus_samples.h"
#include "tests/support/program_window.h"

namespace {

// The line of the drawing's current space that runs along y; null when
// there is none.
const FcEntity* LineAt(FcGraph& drawing, double y) {
  for (const FcEntity* entity : *drawing.GetCurrentEntitySet()) {
    const auto* line = dynamic_cast<const FcLine*>(entity);
    if (line != nullptr && line->GetStartPoint().y == y && line->GetEndPoint().y == y) return line;
  }
  return nullptr;
}

std::string LinetypeOfLineAt(FcGraph& drawing, double y) {
  const FcEntity* line = LineAt(drawing, y);
  return line != nullptr ? LinetypeNameOf(line->GetLinetype()) : std::string("(no line)");
}

bool HistoryHolds(DrawingView& view, const std::string& text) {
  const std::vector<std::string>& history = view.CommandLine().History();
  return std::any_of(history.begin(), history.end(),
                     [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The marker current: opened from a file whose header names it, as other
// programs write them.
class LinetypeMarkersTest : public ProgramWindowTest, public testing::WithParamInterface<std::string> {
 protected:
  // The corpus drawing with its header naming the current linetype.
  std::string DrawingWithCurrentLinetype(const std::string& name) {
    std::ifstream in(kSampleDxf, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string header = "$CELTYPE\r\n  6\r\n";
    const std::size_t at = text.find(header);
    EXPECT_NE(at, std::string::npos);
    const std::size_t value = at + header.size();
    const std::size_t end = text.find("\r\n", value);
    const std::string path = home_.path() + name + ".dxf";
    std::ofstream(path, std::ios::binary) << text.substr(0, value) << name << text.substr(end);
    return path;
  }

  // Types each line and waits for the next prompt or the end.
  static void TypeLines(DrawingView& view, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) TypeLine(view, line);
  }
};

// Every place that shows, copies, filters, purges or saves a linetype
// meets the current linetype and an entity of each marker, and none takes
// a marker for a record: the status pane, the typed setting, the linetype
// and object-creation dialogs, a new layer, the listing, the properties
// dialog, matching properties, the selection filter, purge, and the DXF and
// DWG writers, whose files give the markers back.
TEST_P(LinetypeMarkersTest, EveryPlaceTakesTheMarkerForWhatItStandsFor) {
  const std::string current = GetParam();
  MainFrame& frame = Start({QString::fromStdString(DrawingWithCurrentLinetype(current))});
  DrawingView& view = *frame.ActiveView();
  FcGraph& drawing = view.Drawing();
  EXPECT_TRUE(IsLinetypeMarker(drawing.GetCurrentLinetype()));
  EXPECT_EQ(frame.LinetypePane().text().toStdString(), current);

  // A line of each marker along y = 0 (ByBlock) and y = 5 (ByLayer).
  TypeLines(view, {"erase", "all", ""});
  TypeLines(view, {"celtype", "ByBlock", "line", "0,0", "10,0", ""});
  TypeLines(view, {"celtype", "ByLayer", "line", "0,5", "10,5", ""});
  TypeLines(view, {"celtype", current, "zoom", "e"});
  ASSERT_EQ(LinetypeOfLineAt(drawing, 0.0), "ByBlock");
  ASSERT_EQ(LinetypeOfLineAt(drawing, 5.0), "ByLayer");
  EXPECT_EQ(frame.LinetypePane().text().toStdString(), current);

  ScriptedDialogs dialogs;
  std::vector<std::string> shown;
  const auto showAndKeep = [&shown](CEntPropDlg& dialog) {
    shown.push_back(dialog.m_strLinetype);
    return CModalDialog::kOk;
  };
  dialogs.Answer<CEntPropDlg>(showAndKeep);
  TypeLines(view, {"ddemodes"});
  dialogs.Answer<CLineTypeDlg>([&](CLineTypeDlg& dialog) {
    shown.push_back(dialog.CurrentLabel());
    for (int row = 0; row < dialog.m_table.GetCount(); ++row)
      if (EqualsNoCase(dialog.m_table.GetAt(row).GetName(), current)) shown.push_back(dialog.MakeCurrent({row}));
    return CModalDialog::kOk;
  });
  TypeLines(view, {"linetype"});
  dialogs.Answer<CEntPropDlg>(showAndKeep);
  dialogs.Answer<CEntPropDlg>(showAndKeep);
  TypeLines(view, {"change", "5,0", "", "change", "5,5", ""});
  EXPECT_EQ(shown, (std::vector<std::string>{current, "Current Linetype: " + current, "", "ByBlock", "ByLayer"}));
  EXPECT_EQ(dialogs.Unexpected(), 0);
  EXPECT_EQ(LinetypeNameOf(drawing.GetCurrentLinetype()), current);
  EXPECT_EQ(LinetypeOfLineAt(drawing, 0.0), "ByBlock");
  EXPECT_EQ(LinetypeOfLineAt(drawing, 5.0), "ByLayer");

  // A layer made now has no layer or block to defer to: it is Continuous.
  FcLayer* layer = drawing.CreateLayer();
  ASSERT_NE(layer, nullptr);
  layer->SetName("Made");
  EXPECT_EQ(layer->GetLinetypeHandle(), 0u);

  TypeLines(view, {"list", "all", ""});
  EXPECT_TRUE(HistoryHolds(view, "Linetype: ByBlock"));

  // Each line's marker is matched onto the other, and taken back.
  for (const auto& [source, target, name] : {std::tuple{"5,0", 5.0, "ByBlock"}, std::tuple{"5,5", 0.0, "ByLayer"}}) {
    TypeLines(view, {"matchprop", source, target == 5.0 ? "5,5" : "5,0", ""});
    EXPECT_TRUE(HistoryHolds(view, std::string("Linetype ") + name));
    EXPECT_EQ(LinetypeOfLineAt(drawing, target), name);
    TypeLines(view, {"undo"});
  }
  EXPECT_EQ(LinetypeOfLineAt(drawing, 0.0), "ByBlock");
  EXPECT_EQ(LinetypeOfLineAt(drawing, 5.0), "ByLayer");

  for (const std::string name : {"ByBlock", "ByLayer"}) {
    FcEntSelectFilter filter;
    filter.AddLinetype(name);
    EXPECT_EQ(filter.Accepts(LineAt(drawing, 0.0)), name == "ByBlock");
    EXPECT_EQ(filter.Accepts(LineAt(drawing, 5.0)), name == "ByLayer");
  }

  dialogs.Answer<CPurgeDlg>([](CPurgeDlg& dialog) {
    for (CPurgePage& page : dialog.m_pages) page.m_names = page.m_candidates;
    return CModalDialog::kOk;
  });
  TypeLines(view, {"purge"});
  EXPECT_EQ(LinetypeNameOf(drawing.GetCurrentLinetype()), current);
  EXPECT_EQ(frame.LinetypePane().text().toStdString(), current);

  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
    const std::string path = home_.path() + (kind == FcFileKind::kDwg ? "saved.dwg" : "saved.dxf");
    SCOPED_TRACE(path);
    std::string failure;
    ASSERT_EQ(SaveDrawing(drawing, path, kind, false, false, &failure), FcSaveResult::kDone) << failure;
    FcGraph reread;
    ASSERT_EQ(OpenDrawing(reread, path, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(LinetypeNameOf(reread.GetCurrentLinetype()), current);
    EXPECT_EQ(reread.GetSysVars().celtype.str(), current);
    EXPECT_EQ(LinetypeOfLineAt(reread, 0.0), "ByBlock");
    EXPECT_EQ(LinetypeOfLineAt(reread, 5.0), "ByLayer");
  }
}

INSTANTIATE_TEST_SUITE_P(Markers, LinetypeMarkersTest, testing::Values("ByBlock", "ByLayer"));

}  // namespace
