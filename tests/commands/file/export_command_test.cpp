#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/dialogs/export_dlg.h"
#include "commands/dialogs/question_dlg.h"
#include "core/paths.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/command_script.h"
#include "tests/support/dialog_settings_scope.h"
#include "tests/support/failing_primitive.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace {

class ExportCommandTest : public CommandScriptTest {
 protected:
  // The export dialog as its widget runs it: opened, changed by the user,
  // and on OK accepted (an OK the dialog refuses fails the test).
  void AnswerExport(std::function<int(CExportDlg&)> user) {
    dialogs_.Answer<CExportDlg>([user = std::move(user)](CExportDlg& dialog) {
      dialog.OnInitDialog();
      const int code = user(dialog);
      if (code != CModalDialog::kOk) return code;
      EXPECT_EQ(dialog.Accept(), "");
      return code;
    });
  }
  // OK with the type and the file, over the given window.
  void AnswerOk(int type, const std::string& file, FcPoint2d corner1 = {0, 0}, FcPoint2d corner2 = {100, 50}) {
    AnswerExport([=](CExportDlg& dialog) {
      dialog.m_ptWindow[0] = corner1;
      dialog.m_ptWindow[1] = corner2;
      dialog.SelectArea(CExportDlg::kAreaWindow);
      dialog.SelectType(type);
      dialog.m_strFileName = file;
      return CModalDialog::kOk;
    });
  }
  void DrawLine() { ASSERT_TRUE(RunScript(script_, "line", {"0,0", "100,50", ""})); }

  struct State {
    short modified;
    std::size_t undoItems;
  };
  State DrawingState() {
    const short modified = script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().Modified; });
    return {modified, UndoNames().size()};
  }

  DialogSettingsScope settings_;
  ScriptedDialogs dialogs_;
  TempDir dir_;
};

// The chosen type decides the writer, and the export leaves the drawing,
// its modified state and its undo list alone.
TEST_F(ExportCommandTest, EachTypeWritesItsFormatAndTheDrawingStaysAsItWas) {
  DrawLine();
  const State before = DrawingState();
  const struct {
    int type;
    const char* file;
    std::string head;
  } cases[] = {
      {CExportDlg::kTypeHpgl, "a.plt", "IN;"},
      {CExportDlg::kTypePdf, "a.pdf", "%PDF"},
      {CExportDlg::kTypeSvg, "a.svg", "<?xml"},
      {CExportDlg::kTypeSvgz, "a.svgz", "\x1f\x8b"},
      {CExportDlg::kTypeEps, "a.eps", "%!PS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir_.path() + c.file;
    AnswerOk(c.type, path);
    ASSERT_TRUE(RunScript(script_, "export", {}));
    EXPECT_EQ(ReadWholeFile(path).substr(0, c.head.size()), c.head);
  }
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  for (const std::string& line : Printed()) EXPECT_TRUE(line == "Regenerating..." || line == "Exporting...") << line;
  const State after = DrawingState();
  EXPECT_EQ(after.modified, before.modified);
  EXPECT_EQ(after.undoItems, before.undoItems);
}

// A name typed over the proposed one with the extension of another type
// is written as that type, whatever the list still shows: "day.pdf" typed
// over "day.plt" was an HPGL file no PDF reader opens. A name without an
// extension gets the listed type's.
TEST_F(ExportCommandTest, ATypedNameWithAnotherTypesExtensionIsWrittenAsThatType) {
  DrawLine();
  const struct {
    std::optional<int> listed;
    const char* typed;
    std::string head;
  } cases[] = {
      {std::nullopt, "day.pdf", "%PDF"},
      {std::nullopt, "day.EPS", "%!PS"},
      {CExportDlg::kTypePdf, "named.svg", "<?xml"},
      {CExportDlg::kTypeSvg, "named.svgz", "\x1f\x8b"},
      {CExportDlg::kTypeEps, "plain", "%!PS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string typed = dir_.path() + c.typed;
    const std::string path = PathExtension(typed).empty() ? typed + ".eps" : typed;
    AnswerExport([&](CExportDlg& dialog) {
      if (c.listed) dialog.SelectType(*c.listed);
      dialog.m_strFileName = typed;
      return CModalDialog::kOk;
    });
    ASSERT_TRUE(RunScript(script_, "export", {}));
    EXPECT_EQ(ReadWholeFile(path).substr(0, c.head.size()), c.head);
  }
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// The drawing's own name typed over the proposed one is refused on OK,
// saying what Export writes: the drawing's file keeps its bytes and the
// drawing stays unmodified. A file of an export type that is there is
// replaced only after Yes to the question a save dialog asks; No leaves
// it as it was and brings the dialog back with the name and type as they
// were, for another name.
TEST_F(ExportCommandTest, NoFileIsReplacedWithoutAQuestionAndTheDrawingsOwnIsRefused) {
  DrawLine();
  const std::string plan = dir_.path() + "plan.dxf";
  ASSERT_EQ(script_.OnWindowThread(
                [&] { return SaveDrawing(script_.Drawing(), plan, FcFileKind::kAsciiDxf, false, false); }),
            FcSaveResult::kDone);
  const std::string planBytes = ReadWholeFile(plan);
  const State before = DrawingState();
  std::vector<std::string> proposed, told;
  dialogs_.Answer<CExportDlg>([&](CExportDlg& dialog) {
    dialog.OnInitDialog();
    dialog.SelectType(CExportDlg::kTypePdf);
    proposed.push_back(dialog.m_strFileName);
    dialog.m_strFileName = plan;
    told.push_back(dialog.Accept());
    return CModalDialog::kCancel;
  });
  ASSERT_TRUE(RunScript(script_, "export", {}));
  EXPECT_EQ(proposed, std::vector<std::string>{dir_.path() + "plan.pdf"});
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].starts_with("Export cannot write a .dxf file. It writes HPGL (.plt), PDF (.pdf)")) << told[0];
  EXPECT_TRUE(told[0].ends_with("drawings (.dwg, .dxf) are written by Save As.")) << told[0];
  EXPECT_EQ(ReadWholeFile(plan), planBytes);
  const State after = DrawingState();
  EXPECT_EQ(after.modified, before.modified);
  EXPECT_EQ(after.undoItems, before.undoItems);

  const std::string pdf = dir_.path() + "plan.pdf";
  const std::string older = "an older file\n";
  std::ofstream(pdf, std::ios::binary) << older;
  std::vector<std::string> asked;
  const auto answer = [&asked](int code) {
    return [&asked, code](CQuestionDlg& question) {
      asked.push_back(question.m_strMessage);
      return code;
    };
  };
  std::vector<std::pair<std::string, int>> shown;
  const auto exportTo = [&](const std::string& path, int code) {
    AnswerExport([&shown, path, code](CExportDlg& dialog) {
      shown.emplace_back(dialog.m_strFileName, dialog.m_nType);
      dialog.m_strFileName = path;
      return code;
    });
  };
  exportTo(pdf, CModalDialog::kOk);
  dialogs_.Answer<CQuestionDlg>(answer(CQuestionDlg::kNo));
  exportTo(pdf, CModalDialog::kCancel);
  ASSERT_TRUE(RunScript(script_, "export", {}));
  EXPECT_EQ(asked, std::vector<std::string>{"plan.pdf already exists.\nDo you want to replace it?"});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], std::make_pair(pdf, static_cast<int>(CExportDlg::kTypePdf)));
  EXPECT_EQ(ReadWholeFile(pdf), older);

  exportTo(pdf, CModalDialog::kOk);
  dialogs_.Answer<CQuestionDlg>(answer(CQuestionDlg::kYes));
  ASSERT_TRUE(RunScript(script_, "export", {}));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(ReadWholeFile(pdf).starts_with("%PDF"));
  EXPECT_EQ(ReadWholeFile(plan), planBytes);

  // A drawing kept under a name of an export type, as Open reads a drawing
  // by what the file holds, is not replaced by its export either.
  const std::string kept = dir_.path() + "kept.eps";
  ASSERT_EQ(script_.OnWindowThread(
                [&] { return SaveDrawing(script_.Drawing(), kept, FcFileKind::kAsciiDxf, false, false); }),
            FcSaveResult::kDone);
  const std::string keptBytes = ReadWholeFile(kept);
  exportTo(kept, CModalDialog::kOk);
  ASSERT_TRUE(RunScript(script_, "export", {}));
  EXPECT_EQ(LastPrinted(), "Can't export over the drawing's own file \"" + kept + "\"!");
  EXPECT_EQ(ReadWholeFile(kept), keptBytes);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// The output size handed to the device is its scale times the size in
// device units: 800 by 600 SVG pixels give a drawing 800 wide.
TEST_F(ExportCommandTest, TheDefaultSvgSizeIsThePagesSize) {
  DrawLine();
  const std::string path = dir_.path() + "a.svg";
  AnswerOk(CExportDlg::kTypeSvg, path, {0, 0}, {100, 75});
  ASSERT_TRUE(RunScript(script_, "export", {}));
  const std::string svg = ReadWholeFile(path);
  EXPECT_NE(svg.find("width=\"800"), std::string::npos) << svg.substr(0, 300);
  EXPECT_NE(svg.find("height=\"600"), std::string::npos);
}

// The candidate windows: the limits in either order give one window, the
// extents are those of what is drawn, the file name is the drawing's.
TEST_F(ExportCommandTest, TheDialogIsGivenTheCandidateWindows) {
  DrawLine();
  script_.OnWindowThread([this] {
    FcSystemVar& vars = script_.Drawing().GetSysVars();
    vars.limmin = {420, 297};
    vars.limmax = {-10, 5};
    return 0;
  });
  CExportDlg seen;
  dialogs_.Answer<CExportDlg>([&seen](CExportDlg& dialog) {
    for (int i = 0; i < 2; ++i) {
      seen.m_ptLimits[i] = dialog.m_ptLimits[i];
      seen.m_ptExtents[i] = dialog.m_ptExtents[i];
    }
    seen.m_bFirstShow = dialog.m_bFirstShow;
    return CModalDialog::kCancel;
  });
  ASSERT_TRUE(RunScript(script_, "export", {}));
  EXPECT_TRUE(seen.m_bFirstShow);
  EXPECT_EQ(seen.m_ptLimits[0].x, -10.0);
  EXPECT_EQ(seen.m_ptLimits[0].y, 5.0);
  EXPECT_EQ(seen.m_ptLimits[1].x, 420.0);
  EXPECT_EQ(seen.m_ptLimits[1].y, 297.0);
  EXPECT_NEAR(seen.m_ptExtents[0].x, 0.0, 1e-6);
  EXPECT_NEAR(seen.m_ptExtents[1].x, 100.0, 1e-6);
  EXPECT_NEAR(seen.m_ptExtents[1].y, 50.0, 1e-6);
}

// "Pick Window <" asks for two corners and shows the dialog again with
// them as the window; a second pick replaces them.
TEST_F(ExportCommandTest, PickWindowReturnsToTheDialogWithThePickedWindow) {
  DrawLine();
  const std::string path = dir_.path() + "picked.eps";
  std::vector<std::vector<double>> shown;
  auto pick = [&shown](CExportDlg& dialog) {
    shown.push_back({static_cast<double>(dialog.m_nArea), dialog.m_pWindow[0].x, dialog.m_pWindow[0].y,
                     dialog.m_pWindow[1].x, dialog.m_pWindow[1].y});
    return CExportDlg::kPickWindow;
  };
  AnswerExport(pick);
  AnswerExport(pick);
  AnswerExport([&](CExportDlg& dialog) {
    shown.push_back({static_cast<double>(dialog.m_nArea), dialog.m_pWindow[0].x, dialog.m_pWindow[0].y,
                     dialog.m_pWindow[1].x, dialog.m_pWindow[1].y});
    dialog.SelectType(CExportDlg::kTypeEps);
    dialog.m_strFileName = path;
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(RunScript(script_, "export", {"10,10", "60,40", "20,30", "5,1"}));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1], (std::vector<double>{CExportDlg::kAreaWindow, 10, 10, 60, 40}));
  EXPECT_EQ(shown[2], (std::vector<double>{CExportDlg::kAreaWindow, 20, 30, 5, 1}));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// A cancelled corner prompt ends the command: no second dialog, no file.
TEST_F(ExportCommandTest, CancellingACornerEndsTheCommand) {
  for (const std::vector<std::string>& answers : {std::vector<std::string>{kEsc}, {"10,10", kEsc}}) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CExportDlg>([](CExportDlg& dialog) {
      dialog.OnInitDialog();
      return CExportDlg::kPickWindow;
    });
    ASSERT_TRUE(RunScript(script_, "export", answers));
    EXPECT_EQ(dialogs.Shown(), 1);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

// A file that cannot be written is reported with the reason and nothing is
// left behind; an area without width or height writes nothing and says so.
TEST_F(ExportCommandTest, FailuresAreReportedAndLeaveNoFile) {
  DrawLine();
  const auto lastTwo = [this] {
    const std::vector<std::string> lines = Printed();
    return lines.size() < 2 ? lines : std::vector<std::string>(lines.end() - 2, lines.end());
  };
  const std::string missing = dir_.path() + "missing/folder/a.pdf";
  AnswerOk(CExportDlg::kTypePdf, missing);
  ASSERT_TRUE(RunScript(script_, "export", {}));
  EXPECT_EQ(lastTwo(), (std::vector<std::string>{"Cannot export to " + missing + ": the folder does not exist.",
                                                 "Export failure! Please try again!"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));

  // A full disk, under a name of an export type.
  TempDir devices;
  const std::string full = devices.path() + "full.eps";
  std::filesystem::create_symlink("/dev/full", full);
  AnswerOk(CExportDlg::kTypeEps, full);
  ASSERT_TRUE(RunScript(script_, "export", {}));
  EXPECT_EQ(lastTwo(), (std::vector<std::string>{"Cannot export to " + full + ": there is no space left on the disk.",
                                                 "Export failure! Please try again!"}));

  AnswerOk(CExportDlg::kTypeSvg, dir_.path() + "flat.svg", {5, 5}, {50, 5});
  ASSERT_TRUE(RunScript(script_, "export", {}));
  EXPECT_EQ(LastPrinted(), "Nothing to export: the area has no width or no height.");
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

// A drawing that fails part-way through its export is reported as a failed
// export, and the file an earlier export wrote to the path stays as it was.
TEST_F(ExportCommandTest, AnExportThatFailsPartWayKeepsTheEarlierFile) {
  DrawLine();
  const std::string path = dir_.path() + "plan.eps";
  AnswerOk(CExportDlg::kTypeEps, path);
  ASSERT_TRUE(RunScript(script_, "export", {}));
  const std::string earlier = ReadWholeFile(path);
  ASSERT_FALSE(earlier.empty());
  script_.OnWindowThread([this] {
    auto* line = new LineThatFailsInOutput;
    line->SetStartPoint({10, 40});
    line->SetEndPoint({90, 10});
    script_.Drawing().AddEntity(line, false);
    return line->GetHandle();
  });
  AnswerOk(CExportDlg::kTypeEps, path);
  dialogs_.Answer<CQuestionDlg>([](CQuestionDlg&) { return CQuestionDlg::kYes; });
  ASSERT_TRUE(RunScript(script_, "export", {}));
  EXPECT_EQ(LastPrinted(), "Export failure! Please try again!");
  EXPECT_EQ(ReadWholeFile(path), earlier);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

// A size that reaches the command unchecked is refused before the device
// sizes are computed.
TEST_F(ExportCommandTest, SizesWithoutOutputAreRefused) {
  DrawLine();
  for (const double width : {0.0, -3.0, 1e12}) {
    SCOPED_TRACE(width);
    dialogs_.Answer<CExportDlg>([this, width](CExportDlg& dialog) {
      dialog.OnInitDialog();
      dialog.m_strFileName = dir_.path() + "a.plt";
      dialog.m_dWidth = width;
      return CModalDialog::kOk;
    });
    ASSERT_TRUE(RunScript(script_, "export", {}));
    EXPECT_EQ(LastPrinted(), CheckExportSize(width, 600, 1000.0));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

}  // namespace
