#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/dialogs/att_ext_dlg.h"
#include "core/paths.h"
#include "commands/dialogs/export_dlg.h"
#include "commands/dialogs/print_dlg.h"
#include "commands/dialogs/question_dlg.h"
#include "commands/dialogs/save_dwg_dlg.h"
#include "commands/dialogs/select_blk_dlg.h"
#include "database/graph.h"
#include "entities/text/attribute.h"
#include "files/drawing_file.h"
#include "shell/printer.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/folder_names.h"
#include "tests/support/program_window.h"
#include "tests/support/whole_file.h"
#include "window/qt_printer.h"

namespace {

namespace fs = std::filesystem;

// Every file a command writes at the user's asking, in the running
// program: the command typed, its dialogs and questions answered as the
// user answers them.
class WrittenFilesTest : public ProgramWindowTest {
 protected:
  // A writer: what it is called, the name it writes, how its failure line
  // begins, and how to ask it for the file at the path.
  struct Writer {
    const char* name;
    const char* file;
    const char* told;
    std::function<void(const std::string&)> ask;
  };

  // The program started, its dialogs answered by the test from now on, and
  // a block DOOR of a line and an attribute drawn with a reference to it
  // whose attribute holds B7: something for every writer to write.
  DrawingView& StartWithRoom() {
    DrawingView& view = *Start(QStringList{}).ActiveView();
    // The frame runs the dialogs once started; the test takes them over.
    dialogs_.emplace();
    auto* definition = new FcAttributeDef;
    definition->SetTag("ROOM");
    definition->SetPrompt("Room number");
    definition->SetText("A1");
    view.Drawing().AddEntity(definition, false);
    for (const char* line : {"line", "0,0", "100,50", "", "-block", "DOOR", "0,0", "all", "", "-insert", "DOOR",
                             "10,20", "", "", "", "B7", "zoom", "e"}) {
      TypeLine(view, line);
    }
    return view;
  }

  std::vector<Writer> Writers(DrawingView& view) {
    const std::string fields = home_.path() + "fields.txt";
    std::ofstream(fields) << "BL:NAME C006000\nROOM C004000\n";
    const auto typed = [&view](const char* command) { TypeLine(view, command); };
    const auto save = [this, typed](FcFileKind kind) {
      return [this, typed, kind](const std::string& path) {
        questions_.saveChoice = {path, kind};
        typed("save");
      };
    };
    const auto exportAs = [this, typed](int type) {
      return [this, typed, type](const std::string& path) {
        dialogs_->Answer<CExportDlg>([path, type](CExportDlg& dialog) {
          dialog.OnInitDialog();
          dialog.m_ptWindow[0] = {0, 0};
          dialog.m_ptWindow[1] = {100, 50};
          dialog.SelectArea(CExportDlg::kAreaWindow);
          dialog.SelectType(type);
          dialog.m_strFileName = path;
          EXPECT_EQ(dialog.Accept(), "");
          return CModalDialog::kOk;
        });
        ReplaceIfThere(path);
        typed("export");
      };
    };
    return {
        {"WBLOCK", "door.dxf", "Cannot save ",
         [this, typed](const std::string& path) {
           dialogs_->Answer<CSelectBlkDlg>([](CSelectBlkDlg& dialog) { return dialog.OnOK("DOOR"); });
           dialogs_->Answer<CSaveDWGDlg>([path](CSaveDWGDlg& dialog) {
             dialog.m_nFilterIndex = CSaveDWGDlg::kDxfType;
             dialog.m_strPathName = path;
             return CModalDialog::kOk;
           });
           typed("wblock");
         }},
        {"EXPORT HPGL", "plan.plt", "Cannot export to ", exportAs(CExportDlg::kTypeHpgl)},
        {"EXPORT PDF", "plan.pdf", "Cannot export to ", exportAs(CExportDlg::kTypePdf)},
        {"EXPORT SVG", "plan.svg", "Cannot export to ", exportAs(CExportDlg::kTypeSvg)},
        {"EXPORT SVGZ", "plan.svgz", "Cannot export to ", exportAs(CExportDlg::kTypeSvgz)},
        {"EXPORT EPS", "plan.eps", "Cannot export to ", exportAs(CExportDlg::kTypeEps)},
        {"ATTEXT", "rooms.txt", "Cannot write ",
         [this, typed, fields](const std::string& path) {
           dialogs_->Answer<CAttExtDlg>([path, fields](CAttExtDlg& dialog) {
             dialog.m_strTemplateFile = fields;
             dialog.m_strOutputFile = path;
             return CModalDialog::kOk;
           });
           ReplaceIfThere(path);
           typed("attext");
         }},
        {"PLOT to a PDF file", "plan-printed.pdf", "Cannot print to ",
         [this, typed](const std::string& path) {
           SetPrinter(std::make_shared<QtPrinter>(QString::fromStdString(path)));
           dialogs_->Answer<CPrintDlg>([](CPrintDlg& dialog) {
             dialog.OnInitDialog();
             dialog.m_ptWindow[0] = {0, 0};
             dialog.m_ptWindow[1] = {100, 50};
             dialog.SelectArea(CPrintDlg::kAreaWindow);
             EXPECT_EQ(dialog.Accept(), "");
             return CModalDialog::kOk;
           });
           typed("plot");
           SetPrinter(nullptr);
         }},
        // Saved last: a saved drawing takes the file's name.
        {"SAVE DWG", "plan.dwg", "Cannot save ", save(FcFileKind::kDwg)},
        {"SAVE DXF", "plan.dxf", "Cannot save ", save(FcFileKind::kAsciiDxf)},
    };
  }

  // The user agrees to replace a file that is there, as the command asks.
  void ReplaceIfThere(const std::string& path) {
    if (fs::exists(path)) dialogs_->Answer<CQuestionDlg>([](CQuestionDlg&) { return CQuestionDlg::kYes; });
  }

  static bool HistoryHas(DrawingView& view, const std::string& line) {
    const std::vector<std::string>& history = view.CommandLine().History();
    return std::find(history.begin(), history.end(), line) != history.end();
  }

  std::optional<ScriptedDialogs> dialogs_;
};

// A write the disk stops part-way, or one into a folder that is not there,
// is told in a line that names the file and why; the file the name held
// before stays as it was, nothing half-written stands beside it, and the
// drawing keeps its own name. The PDF a print to a file writes, which Qt
// writes itself, is held to the same.
TEST_F(WrittenFilesTest, AWriteThatFailsIsToldAndLeavesTheOldFile) {
  DrawingView& view = StartWithRoom();
  TempDir folder;
  const std::string old = "the file as it was before\n";
  const struct Failure {
    const char* name;
    const char* subfolder;
    rlim_t limit;
    const char* why;
  } failures[] = {
      {"the disk fills part-way", "", 8, "the file would be larger than the system allows"},
      {"the folder is missing", "missing/", RLIM_INFINITY, "the folder does not exist"},
  };
  for (const Writer& writer : Writers(view)) {
    for (const Failure& failure : failures) {
      SCOPED_TRACE(std::string(writer.name) + ", " + failure.name);
      const std::string path = folder.path() + failure.subfolder + writer.file;
      if (failure.subfolder[0] == '\0') std::ofstream(path) << old;
      const std::vector<std::string> before = NamesIn(folder.path());
      {
        const FileSizeLimit limit(failure.limit);
        writer.ask(path);
      }
      EXPECT_TRUE(HistoryHas(view, writer.told + path + ": " + failure.why + "."));
      EXPECT_EQ(NamesIn(folder.path()), before);
      if (failure.subfolder[0] == '\0') {
        EXPECT_EQ(ReadWholeFile(path), old);
      }
      EXPECT_EQ(view.Drawing().GetSysVars().dwgtitled, 0);
    }
  }
  EXPECT_EQ(dialogs_->Unexpected(), 0);
  const std::vector<std::string>& history = view.CommandLine().History();
  EXPECT_EQ(std::count_if(history.begin(), history.end(),
                          [](const std::string& line) { return line.ends_with("records are written to file"); }),
            0);
}

// No writer puts its file in place of a drawing open in another window,
// whose next save would put the drawing back without a word: each says
// why it writes nothing, and the file keeps its bytes. (Export refuses the
// extension of every drawing file before it comes to the file.)
TEST_F(WrittenFilesTest, NoWriterReplacesTheFileOfADrawingOpenInAnotherWindow) {
  DrawingView& view = StartWithRoom();
  FcGraph other;
  AddTestLine(other, {0, 0}, {5, 5});
  const std::string path = home_.path() + "other.dxf";
  ASSERT_EQ(SaveDrawing(other, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  ASSERT_NE(frame_->OpenDrawingWindow(path), nullptr);
  const std::string bytes = ReadWholeFile(path);
  const std::string openElsewhere = "the file of a drawing open in another window \"" + path + "\"!";
  const std::map<std::string, std::string> told = {
      {"WBLOCK", "Can't write the block over " + openElsewhere},
      {"ATTEXT", "Can't write the extraction over " + openElsewhere},
      {"PLOT to a PDF file", "Can't print over " + openElsewhere},
  };
  for (const Writer& writer : Writers(view)) {
    if (std::string(writer.name).starts_with("EXPORT")) continue;
    SCOPED_TRACE(writer.name);
    // Fresh answers: the question queued for a file that is there is
    // never asked here.
    dialogs_.emplace();
    writer.ask(path);
    EXPECT_EQ(ReadWholeFile(path), bytes);
    if (const auto line = told.find(writer.name); line != told.end()) {
      EXPECT_TRUE(HistoryHas(view, line->second));
      continue;
    }
    ASSERT_FALSE(questions_.messages.empty());
    EXPECT_EQ(questions_.messages.back(), path + " is open in another window. Save this drawing under another name, "
                                                 "or close that window first.");
  }
  EXPECT_EQ(view.Drawing().GetSysVars().dwgtitled, 0);
}

// The same writers put their file in place under a name, and in a folder,
// in letters beyond ASCII, over a file that was there.
TEST_F(WrittenFilesTest, ANameBeyondAsciiIsWritten) {
  DrawingView& view = StartWithRoom();
  TempDir home;
  const std::string folder = home.path() + "Grundriß 図面/";
  fs::create_directory(folder);
  std::vector<std::string> expected;
  for (const Writer& writer : Writers(view)) {
    SCOPED_TRACE(writer.name);
    const std::string path = folder + "Ära-" + writer.file;
    expected.push_back(PathFileName(path));
    std::ofstream(path) << "old";
    writer.ask(path);
    const std::string written = ReadWholeFile(path);
    EXPECT_NE(written, "old");
    EXPECT_GT(written.size(), 8u);
  }
  std::sort(expected.begin(), expected.end());
  // The saves over a file keep it as the backup.
  std::vector<std::string> names = NamesIn(folder);
  std::erase_if(names, [](const std::string& name) { return name.ends_with(".bak"); });
  EXPECT_EQ(names, expected);
  EXPECT_EQ(dialogs_->Unexpected(), 0);
  for (const std::string& line : view.CommandLine().History()) EXPECT_FALSE(line.starts_with("Cannot ")) << line;
}

}  // namespace
