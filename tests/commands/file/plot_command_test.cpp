#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "commands/dialogs/preview_dlg.h"
#include "commands/dialogs/print_dlg.h"
#include "files/drawing_file.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/command_script.h"
#include "tests/support/dialog_settings_scope.h"
#include "tests/support/recording_printer.h"
#include "tests/support/temp_dir.h"

namespace {

class PlotCommandTest : public CommandScriptTest {
 protected:
  // The dialog as its widget runs it: opened, changed by the user, and on OK
  // accepted (an OK the dialog refuses fails the test).
  void AnswerPrint(std::function<int(CPrintDlg&)> user) {
    dialogs_.Answer<CPrintDlg>([user = std::move(user)](CPrintDlg& dialog) {
      dialog.OnInitDialog();
      const int code = user(dialog);
      if (code == CModalDialog::kOk) {
        EXPECT_EQ(dialog.Accept(), "");
      }
      if (code == CPrintDlg::kPickWindow) dialog.PickWindow();
      return code;
    });
  }
  // OK on the window around a line from 0,0 to 100,50.
  void AnswerWindowPrint() {
    AnswerPrint([](CPrintDlg& dialog) {
      dialog.m_ptWindow[0] = {0, 0};
      dialog.m_ptWindow[1] = {100, 50};
      dialog.SelectArea(CPrintDlg::kAreaWindow);
      return CModalDialog::kOk;
    });
  }
  // A line from 0,0 to 100,50 printed from the window around it at one
  // inch for 100 drawing units: 6 printer pixels per unit.
  void PrintLineAtSixPixelsPerUnit(const std::string& command) {
    ASSERT_TRUE(RunScript(script_, "line", {"0,0", "100,50", ""}));
    AnswerPrint([](CPrintDlg& dialog) {
      dialog.m_ptWindow[0] = {0, 0};
      dialog.m_ptWindow[1] = {100, 50};
      dialog.SelectArea(CPrintDlg::kAreaWindow);
      dialog.SetCenter(false);
      dialog.SetScaleFit(false);
      dialog.m_strScalePaper = "1";
      dialog.m_strScaleDrawing = "100";
      dialog.m_strOffsetX = "0.5";
      dialog.m_strOffsetY = "0.25";
      dialog.SelectRotation(1);
      return CModalDialog::kOk;
    });
    ASSERT_TRUE(RunScript(script_, command, {}));
  }

  std::vector<std::string> DrawnCalls() const {
    std::vector<std::string> drawn;
    for (const std::string& call : PrintedCalls::Calls())
      if (call.find("Rotated") != std::string::npos || call.rfind("BeginPrint", 0) == 0) drawn.push_back(call);
    return drawn;
  }

  DialogSettingsScope settings_;
  ScriptedDialogs dialogs_;
  PrinterScope printer_;
  PrintedCalls printed_;
};

// The preview the dialog fills shows the drawing being printed.
TEST_F(PlotCommandTest, ThePreviewGetsTheDrawing) {
  const FcGraph* shown = nullptr;
  AnswerPrint([&shown](CPrintDlg& dialog) {
    CPreviewDlg preview;
    EXPECT_EQ(dialog.FillPreview(preview), "");
    shown = preview.m_pGraph;
    return CModalDialog::kCancel;
  });
  ASSERT_TRUE(RunScript(script_, "print", {}));
  EXPECT_EQ(shown, &script_.Drawing());
}

// Both names print the dialog's window as one page of one job named after
// the drawing, at the dialog's scale, offsets and rotation.
TEST_F(PlotCommandTest, PrintsOnePageAtTheDialogsScaleAndPlace) {
  for (const char* command : {"plot", "print"}) {
    SCOPED_TRACE(command);
    printer_.printer->calls.clear();
    PrintedCalls::Calls().clear();
    PrintLineAtSixPixelsPerUnit(command);
    const std::string job = "StartJob KOVRA- " + script_.Drawing().GetSysVars().dwgname.str();
    EXPECT_EQ(printer_.printer->calls, (std::vector<std::string>{job, "StartPage", "EndPage", "EndJob"}));
    const std::vector<std::string> drawn = DrawnCalls();
    ASSERT_FALSE(drawn.empty());
    // Offsets 0.5 and 0.25 inch at 600 pixels per inch, one quarter turn.
    EXPECT_EQ(drawn.front(), "BeginPrint 300 150 1");
    // The line spans the window at 6 pixels per unit: 600 by 300.
    std::string all;
    for (const std::string& call : drawn) all += call + "\n";
    EXPECT_NE(all.find(" 600 "), std::string::npos) << all;
    EXPECT_EQ(all.find(" 4800 "), std::string::npos) << all;
  }
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// Cancel, no printer, a job or a page that cannot start: nothing is drawn,
// and a started job is always ended. A job or page that cannot start (a
// print to a file that cannot be written) says so instead of ending as if
// it printed.
TEST_F(PlotCommandTest, NothingPrintsWithoutAJobAndPage) {
  const auto notStarted = [this] {
    const std::vector<std::string> lines = Printed();
    return std::count(lines.begin(), lines.end(), "The print could not start: nothing was printed.");
  };
  ASSERT_TRUE(RunScript(script_, "line", {"0,0", "100,50", ""}));
  const auto ok = [](CPrintDlg& dialog) {
    dialog.m_ptWindow[0] = {0, 0};
    dialog.m_ptWindow[1] = {100, 50};
    dialog.SelectArea(CPrintDlg::kAreaWindow);
    return CModalDialog::kOk;
  };

  AnswerPrint([](CPrintDlg&) { return CModalDialog::kCancel; });
  ASSERT_TRUE(RunScript(script_, "print", {}));
  EXPECT_TRUE(printer_.printer->calls.empty());
  EXPECT_EQ(notStarted(), 0);

  printer_.printer->jobStarts = false;
  AnswerPrint(ok);
  ASSERT_TRUE(RunScript(script_, "print", {}));
  EXPECT_EQ(printer_.printer->calls.size(), 1u);
  EXPECT_EQ(notStarted(), 1);

  printer_.printer->calls.clear();
  printer_.printer->jobStarts = true;
  printer_.printer->pageStarts = false;
  AnswerPrint(ok);
  ASSERT_TRUE(RunScript(script_, "print", {}));
  ASSERT_EQ(printer_.printer->calls.size(), 3u);
  EXPECT_EQ(printer_.printer->calls[2], "EndJob");
  EXPECT_TRUE(DrawnCalls().empty());
  EXPECT_EQ(notStarted(), 2);

  // The printer went away while the dialog was open.
  AnswerPrint([&ok](CPrintDlg& dialog) {
    SetPrinter(nullptr);
    return ok(dialog);
  });
  ASSERT_TRUE(RunScript(script_, "print", {}));
  EXPECT_TRUE(DrawnCalls().empty());
}

// A job that does not reach its printer or file whole (a print to a file
// on a full disk) is told with the printer's own line on why, then as a
// print that failed, not as one that was done; one that cannot start gives
// the printer's why too.
TEST_F(PlotCommandTest, AJobThatDoesNotEndWholeSaysWhy) {
  ASSERT_TRUE(RunScript(script_, "line", {"0,0", "100,50", ""}));
  const std::string why = "Cannot print to /tmp/plan.pdf: there is no space left on the disk.";
  const struct {
    const char* name;
    bool starts;
    bool ends;
    std::vector<std::string> told;
  } cases[] = {
      {"the job does not end whole", true, false, {why, "The print failed: nothing was printed."}},
      {"the job cannot start", false, true, {why, "The print could not start: nothing was printed."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    printer_.printer->jobStarts = c.starts;
    printer_.printer->jobEnds = c.ends;
    printer_.printer->failure = why;
    AnswerWindowPrint();
    ASSERT_TRUE(RunScript(script_, "print", {}));
    const std::vector<std::string> lines = Printed();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), c.told);
  }
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// A print to a file named as the drawing's own file starts no job: the
// PDF would take the drawing's place on disk while its window shows it
// unmodified. A print to another file goes ahead.
TEST_F(PlotCommandTest, APrintToTheDrawingsOwnFileIsRefused) {
  ASSERT_TRUE(RunScript(script_, "line", {"0,0", "100,50", ""}));
  TempDir folder;
  const std::string plan = folder.path() + "plan.dxf";
  ASSERT_EQ(script_.OnWindowThread(
                [&] { return SaveDrawing(script_.Drawing(), plan, FcFileKind::kAsciiDxf, false, false); }),
            FcSaveResult::kDone);
  for (const std::string& file : {plan, folder.path() + "plan.pdf"}) {
    SCOPED_TRACE(file);
    printer_.printer->calls.clear();
    printer_.printer->outputFile = file;
    AnswerWindowPrint();
    ASSERT_TRUE(RunScript(script_, "plot", {}));
    const bool refused = file == plan;
    EXPECT_EQ(printer_.printer->calls.empty(), refused);
    if (refused) EXPECT_EQ(LastPrinted(), "Can't print over the drawing's own file \"" + plan + "\"!");
  }
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// An area without width or height (the extents of an empty drawing, a flat
// window) has nothing to print at a typed scale: no sheet is fed, and the
// command says why.
TEST_F(PlotCommandTest, AnAreaWithoutExtentPrintsNoPage) {
  const struct {
    const char* name;
    short area;
    FcPoint2d corner1;
    FcPoint2d corner2;
  } cases[] = {
      {"empty extents", CPrintDlg::kAreaExtents, {0, 0}, {0, 0}},
      {"flat window", CPrintDlg::kAreaWindow, {5, 5}, {50, 5}},
      {"single point", CPrintDlg::kAreaWindow, {7, 7}, {7, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    printer_.printer->calls.clear();
    AnswerPrint([&c](CPrintDlg& dialog) {
      dialog.m_ptWindow[0] = c.corner1;
      dialog.m_ptWindow[1] = c.corner2;
      dialog.SelectArea(c.area);
      dialog.SetScaleFit(false);
      dialog.m_strScalePaper = "1";
      dialog.m_strScaleDrawing = "100";
      return CModalDialog::kOk;
    });
    ASSERT_TRUE(RunScript(script_, "print", {}));
    EXPECT_TRUE(printer_.printer->calls.empty());
    EXPECT_EQ(LastPrinted(), "Nothing to print: the area has no width or no height.");
  }
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// "Window Pick <" keeps the settings, asks for two corners and reopens the
// dialog on them; a cancelled corner ends the command without printing.
TEST_F(PlotCommandTest, WindowPickReopensTheDialogWithThePickedWindow) {
  std::vector<std::vector<double>> shown;
  AnswerPrint([](CPrintDlg& dialog) {
    dialog.m_nColors = CPrintDlg::kGray;
    dialog.SelectRotation(2);
    return CPrintDlg::kPickWindow;
  });
  AnswerPrint([&shown](CPrintDlg& dialog) {
    shown.push_back({static_cast<double>(dialog.m_nArea), dialog.m_pWindow[0].x, dialog.m_pWindow[0].y,
                     dialog.m_pWindow[1].x, dialog.m_pWindow[1].y, static_cast<double>(dialog.m_nColors),
                     static_cast<double>(dialog.m_nRotation)});
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(RunScript(script_, "plot", {"10,10", "60,40"}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (std::vector<double>{CPrintDlg::kAreaWindow, 10, 10, 60, 40, CPrintDlg::kGray, 2}));
  EXPECT_EQ(printer_.printer->calls.size(), 4u);

  printer_.printer->calls.clear();
  AnswerPrint([](CPrintDlg&) { return CPrintDlg::kPickWindow; });
  ASSERT_TRUE(RunScript(script_, "plot", {"10,10", kEsc}));
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  EXPECT_TRUE(printer_.printer->calls.empty());
}

}  // namespace
