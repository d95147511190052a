#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "commands/dialogs/export_dlg.h"
#include "core/paths.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/folder_names.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_window.h"
#include "tests/support/whole_file.h"
#include "tests/support/working_folder.h"
#include "shell/printer.h"
#include "window/qt_printer.h"

namespace {

namespace fs = std::filesystem;

// The kind of file the bytes are, by how each writer begins.
std::string KindOf(const std::string& bytes) {
  const struct {
    const char* head;
    const char* kind;
  } heads[] = {{"%!PS", "EPS"}, {"IN;", "HPGL"}, {"%PDF", "PDF"}, {"<?xml", "SVG"}, {"\x1f\x8b", "SVGZ"}, {"AC10", "DWG"}};
  for (const auto& head : heads)
    if (bytes.starts_with(head.head)) return head.kind;
  if (bytes.substr(0, 20).find("SECTION") != std::string::npos) return "DXF";
  return bytes.empty() ? "" : "other";
}

// Answers the program's modal dialogs as they come, each by one function
// that closes it; a box the function's answer opens inside it is answered
// by a closer of its own, as the timer does not fire again inside itself.
class EveryDialog {
 public:
  explicit EveryDialog(std::function<void(QDialog&)> answer) : answer_(std::move(answer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || dialog == answered_) return;
      answered_ = dialog;
      answer_(*dialog);
    });
    timer_.start(5);
  }

 private:
  std::function<void(QDialog&)> answer_;
  QPointer<QDialog> answered_;
  QTimer timer_;
};

// Answers the next message box with the button, keeping its text; a box
// that never comes leaves the text empty.
class BoxAnswer {
 public:
  explicit BoxAnswer(QMessageBox::StandardButton button)
      : closer_([this, button](QDialog& dialog) {
          auto* box = qobject_cast<QMessageBox*>(&dialog);
          if (box == nullptr) return int(QDialog::Rejected);
          text_ = box->text().toStdString();
          box->button(button)->click();
          return box->result();
        }) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  ModalCloser closer_;
};

class ExportAndSaveAsTest : public ProgramWindowTest {
 protected:
  // What a run of the command came to: the questions asked, the messages
  // shown, and how often the export dialog was shown.
  struct Outcome {
    std::vector<std::string> asked;
    std::vector<std::string> told;
    int exportShown = 0;
  };

  DrawingView& StartWithPlan() {
    FcGraph plan;
    AddTestLine(plan, {0, 0}, {100, 50});
    plan_ = home_.path() + "plan.dxf";
    EXPECT_EQ(SaveDrawing(plan, plan_, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    MainFrame& frame = Start({QString::fromStdString(plan_)});
    // The frame's own file dialog, not a scripted choice.
    frame.SetQuestions(nullptr);
    return *frame.ActiveView();
  }

  // Types the command and answers its dialogs as a user who types the path
  // over the proposed name (in Export with PDF in the type list) and
  // presses OK, and answers a question whether to replace a file with the
  // button given; a dialog shown again after that is cancelled.
  Outcome Run(DrawingView& view, const char* command, const std::string& path, QMessageBox::StandardButton answer) {
    Outcome outcome;
    EveryDialog dialogs([&](QDialog& dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        // Said at the start, where the test's home holds no menu file.
        if (box->objectName() == QStringLiteral("menuFileMessage")) {
          box->done(QDialog::Accepted);
          return;
        }
        QAbstractButton* button = box->button(answer);
        (button != nullptr ? outcome.asked : outcome.told).push_back(box->text().toStdString());
        if (button != nullptr) button->click();
        else box->done(QDialog::Accepted);
        return;
      }
      if (auto* chooser = qobject_cast<QFileDialog*>(&dialog)) {
        // In the file's folder, the proposed file no longer picked out in
        // the list, the name typed and Save clicked: the name box has not
        // the focus.
        const fs::path typed(path);
        chooser->setDirectory(QString::fromStdString(typed.parent_path().string()));
        chooser->findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
        chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QString::fromStdString(typed.filename().string()));
        BoxAnswer question(answer);
        static_cast<QDialog*>(chooser)->accept();
        if (!question.Text().empty()) outcome.asked.push_back(question.Text());
        if (chooser->isVisible()) chooser->reject();
        return;
      }
      auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("file"));
      if (file == nullptr || ++outcome.exportShown > 1) {
        dialog.reject();
        return;
      }
      dialog.findChild<QComboBox*>(QStringLiteral("type"))->setCurrentIndex(CExportDlg::kTypePdf);
      file->setText(QString::fromStdString(path));
      MessageCloser refusal;
      dialog.accept();
      if (!refusal.Text().isEmpty()) outcome.told.push_back(refusal.Text().toStdString());
      if (dialog.isVisible()) dialog.reject();
    });
    TypeLine(view, command);
    ProcessUntil([&] { return !view.Core().CommandRuns(); });
    return outcome;
  }

  std::string plan_;
};

// The question the save dialogs ask before they replace the file.
std::string Question(const std::string& path) {
  return fs::path(path).filename().string() + " already exists.\nDo you want to replace it?";
}

constexpr char kExportRefusal[] =
    " file. It writes HPGL (.plt), PDF (.pdf), SVG (.svg), compressed SVG (.svgz) and EPS (.eps) files; drawings "
    "(.dwg, .dxf) are written by Save As.";

// Export and Save As given every kind of name, typed over the proposed one
// in a drawing read from plan.dxf: each export type and each drawing type
// in either case, none and a foreign one, against a new name and a file
// that is there holding something else. Export writes the type a name's
// extension names, PDF (the listed type) for a name without one, and
// refuses any other extension saying what it writes; Save As writes the
// type its name names, DXF (the drawing's) with its extension added
// otherwise. Each asks before it replaces a file, once, and No leaves the
// file as it was; Yes replaces it. The drawing's own name is refused by
// Export and asked about by Save As.
TEST_F(ExportAndSaveAsTest, EveryExtensionAgainstANewNameAFileThatIsThereAndTheDrawingsOwn) {
  DrawingView& view = StartWithPlan();
  const std::string planBytes = ReadWholeFile(plan_);
  // The drawing's own name, while it is the drawing's: Export refuses it,
  // Save As asks.
  const Outcome exported = Run(view, "export", plan_, QMessageBox::No);
  EXPECT_TRUE(exported.asked.empty());
  EXPECT_EQ(exported.told, std::vector<std::string>{std::string("Export cannot write a .dxf") + kExportRefusal});
  const Outcome saved = Run(view, "saveas", plan_, QMessageBox::No);
  EXPECT_EQ(saved.asked, std::vector<std::string>{Question(plan_)});
  EXPECT_TRUE(saved.told.empty());
  EXPECT_EQ(ReadWholeFile(plan_), planBytes);
  EXPECT_EQ(view.Drawing().GetSysVars().Modified, 0);

  const std::string older = "an older file of another kind\n";
  const struct {
    const char* typed;
    // Export: the name written and its kind, or the extension refused.
    const char* exportWrites;
    const char* exportKind;
    // Save As: the name written and its kind.
    const char* saveAsWrites;
    const char* saveAsKind;
  } names[] = {
      {"a.eps", "a.eps", "EPS", "a.eps.dxf", "DXF"},     {"a.EPS", "a.EPS", "EPS", "a.EPS.dxf", "DXF"},
      {"a.plt", "a.plt", "HPGL", "a.plt.dxf", "DXF"},    {"a.PLT", "a.PLT", "HPGL", "a.PLT.dxf", "DXF"},
      {"a.pdf", "a.pdf", "PDF", "a.pdf.dxf", "DXF"},     {"a.PDF", "a.PDF", "PDF", "a.PDF.dxf", "DXF"},
      {"a.svg", "a.svg", "SVG", "a.svg.dxf", "DXF"},     {"a.SVG", "a.SVG", "SVG", "a.SVG.dxf", "DXF"},
      {"a.svgz", "a.svgz", "SVGZ", "a.svgz.dxf", "DXF"}, {"a.SVGZ", "a.SVGZ", "SVGZ", "a.SVGZ.dxf", "DXF"},
      {"a.dwg", ".dwg", "", "a.dwg", "DWG"},             {"a.DWG", ".DWG", "", "a.DWG", "DWG"},
      {"a.dxf", ".dxf", "", "a.dxf", "DXF"},             {"a.DXF", ".DXF", "", "a.DXF", "DXF"},
      {"a", "a.pdf", "PDF", "a.dxf", "DXF"},             {"a.txt", ".txt", "", "a.txt.dxf", "DXF"},
      {"a.png", ".png", "", "a.png.dxf", "DXF"},
  };
  // A Save As that writes takes the kind it wrote: the drawing types come
  // after the export types, DXF after DWG, so that a name of no drawing
  // type is written as DXF throughout.
  enum Target { kNew, kThereNo, kThereYes };
  TempDir folder;
  int run = 0;
  for (const auto& name : names) {
    for (const char* command : {"export", "saveas"}) {
      for (const Target target : {kNew, kThereNo, kThereYes}) {
        const bool isExport = command == std::string("export");
        const char* targets[] = {" new", " over a file, No", " over a file, Yes"};
        SCOPED_TRACE(std::string(command) + " " + name.typed + targets[target]);
        const std::string dir = folder.path() + std::to_string(++run) + "/";
        fs::create_directory(dir);
        const std::string typed = dir + name.typed;
        if (target != kNew) std::ofstream(typed, std::ios::binary) << older;
        const bool refused = isExport && name.exportKind[0] == '\0';
        const std::string written = dir + (isExport ? name.exportWrites : name.saveAsWrites);
        const bool over = !refused && fs::exists(written);
        // Yes and No differ only where a question comes.
        if (target == kThereYes && !over) continue;
        const Outcome outcome =
            Run(view, command, typed, target == kThereYes ? QMessageBox::Yes : QMessageBox::No);

        EXPECT_EQ(outcome.asked, over ? std::vector<std::string>{Question(written)} : std::vector<std::string>{});
        EXPECT_EQ(outcome.told, refused ? std::vector<std::string>{"Export cannot write a " +
                                                                     std::string(name.exportWrites) + kExportRefusal}
                                        : std::vector<std::string>{});
        // No brings Export's dialog back, for another name.
        if (isExport) EXPECT_EQ(outcome.exportShown, over && target == kThereNo ? 2 : 1);
        const bool writes = !refused && (!over || target == kThereYes);
        std::vector<std::string> files;
        if (target != kNew) files.push_back(name.typed);
        if (writes) files.push_back(fs::path(written).filename().string());
        std::sort(files.begin(), files.end());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        std::vector<std::string> there = NamesIn(dir);
        std::erase_if(there, [](const std::string& file) { return file.ends_with(".bak"); });
        EXPECT_EQ(there, files);
        if (writes) EXPECT_EQ(KindOf(ReadWholeFile(written)), isExport ? name.exportKind : name.saveAsKind);
        if (target != kNew && (!writes || written != typed)) EXPECT_EQ(ReadWholeFile(typed), older);
        EXPECT_EQ(ReadWholeFile(plan_), planBytes);
        EXPECT_EQ(view.Drawing().GetSysVars().Modified, 0);
      }
    }
  }
}

// A name typed without a folder in any of our dialogs that take one (the
// Export file, the extraction's output and template, the Write block and
// Save As file dialogs) lands in the folder the dialog shows, the
// drawing's, and never in the program's working folder, which differs from
// it: a file of that name only in the working folder is neither asked
// about nor touched, one in the folder shown is asked about (No leaves it
// as it was), and the drawing's own file under the typed name is refused.
TEST_F(ExportAndSaveAsTest, ANameTypedWithoutAFolderLandsInTheFolderTheDialogShows) {
  TempDir plans;
  TempDir elsewhere;
  // Open reads a drawing by its contents: under an export type's name it
  // is a file Export and the extraction could reach.
  FcGraph drawing;
  AddTestLine(drawing, {0, 0}, {100, 50});
  DefineTestBlock(drawing, "DOOR", [](FcGraph& block) { AddTestLine(block, {0, 0}, {10, 10}); });
  plan_ = plans.path() + "plan.eps";
  ASSERT_EQ(SaveDrawing(drawing, plan_, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  const std::string planBytes = ReadWholeFile(plan_);
  std::ofstream(plans.path() + "fields.txt") << "BL:NAME C006000\nROOM C004000\n";
  const std::vector<std::string> fixtures = NamesIn(plans.path());
  const WorkingFolder working(elsewhere.path());
  // Only drawing types are opened from the program's arguments.
  MainFrame& frame = Start({});
  frame.SetQuestions(nullptr);
  DrawingView* opened = frame.OpenDrawingWindow(plan_);
  ASSERT_NE(opened, nullptr);
  DrawingView& view = *opened;

  enum There { kNowhere, kInTheWorkingFolder, kInTheFolderShown, kTheDrawingsOwn };
  const struct {
    const char* command;
    const char* typed;
    const char* written;
    There there;
  } cases[] = {
      {"export", "sheet.pdf", "sheet.pdf", kNowhere},
      {"export", "sheet.pdf", "sheet.pdf", kInTheWorkingFolder},
      {"export", "sheet.pdf", "sheet.pdf", kInTheFolderShown},
      {"export", "plan.eps", "plan.eps", kTheDrawingsOwn},
      {"attext", "rooms.txt", "rooms.txt", kNowhere},
      {"attext", "rooms.txt", "rooms.txt", kInTheWorkingFolder},
      {"attext", "rooms.txt", "rooms.txt", kInTheFolderShown},
      {"attext", "plan.eps", "plan.eps", kTheDrawingsOwn},
      {"wblock", "door.dxf", "door.dxf", kNowhere},
      {"wblock", "door.dxf", "door.dxf", kInTheWorkingFolder},
      {"wblock", "door.dxf", "door.dxf", kInTheFolderShown},
      // Last: a Save As that writes renames the drawing.
      {"saveas", "copy", "copy.dxf", kInTheWorkingFolder},
      {"saveas", "copy", "copy.dxf", kInTheFolderShown},
      {"saveas", "copy", "copy.dxf", kNowhere},
  };
  const char* theres[] = {"", ", a file there in the working folder", ", a file there in the folder shown",
                          ", the drawing's own file"};
  const std::string older = "an older file\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.typed + theres[c.there]);
    if (c.there == kInTheWorkingFolder) std::ofstream(elsewhere.path() + c.written) << older;
    if (c.there == kInTheFolderShown) std::ofstream(plans.path() + c.written) << older;
    std::vector<std::string> shown;
    std::vector<std::string> asked;
    int formsShown = 0;
    EveryDialog dialogs([&](QDialog& dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        if (box->objectName() == QStringLiteral("menuFileMessage")) {
          box->done(QDialog::Accepted);
          return;
        }
        asked.push_back(box->text().toStdString());
        QAbstractButton* no = box->button(QMessageBox::No);
        if (no != nullptr) no->click();
        else box->done(QDialog::Accepted);
        return;
      }
      if (auto* chooser = qobject_cast<QFileDialog*>(&dialog)) {
        shown.push_back(chooser->directory().absolutePath().toStdString() + "/");
        chooser->findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
        chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromLatin1(c.typed));
        BoxAnswer question(QMessageBox::No);
        static_cast<QDialog*>(chooser)->accept();
        if (!question.Text().empty()) asked.push_back(question.Text());
        if (chooser->isVisible()) chooser->reject();
        return;
      }
      auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("file"));
      auto* output = dialog.findChild<QLineEdit*>(QStringLiteral("output"));
      QLineEdit* name = file != nullptr ? file : output;
      // The block to write is DOOR; a form shown again after No is
      // cancelled.
      if (name == nullptr || ++formsShown > 1) {
        auto* blocks = dialog.findChild<QComboBox*>(QStringLiteral("names"));
        if (name != nullptr || blocks == nullptr) {
          dialog.reject();
          return;
        }
        blocks->setCurrentIndex(blocks->findText(QStringLiteral("DOOR")));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return;
      }
      shown.push_back(PathDirectory(name->text().toStdString()));
      name->setText(QString::fromLatin1(c.typed));
      if (output != nullptr) dialog.findChild<QLineEdit*>(QStringLiteral("template"))->setText("fields.txt");
      dialog.accept();
      if (dialog.isVisible()) dialog.reject();
    });
    const int historyLines = frame.HistoryBox().blockCount();
    TypeLine(view, c.command);
    ProcessUntil([&] { return !view.Core().CommandRuns(); });

    EXPECT_EQ(shown, std::vector<std::string>{plans.path()});
    const std::string path = plans.path() + c.written;
    EXPECT_EQ(asked, c.there == kInTheFolderShown ? std::vector<std::string>{Question(path)}
                                                  : std::vector<std::string>{});
    std::vector<std::string> inPlans = fixtures;
    if (c.there != kTheDrawingsOwn) inPlans.push_back(c.written);
    std::sort(inPlans.begin(), inPlans.end());
    std::vector<std::string> there = NamesIn(plans.path());
    std::erase_if(there, [](const std::string& name) { return name.ends_with(".bak"); });
    EXPECT_EQ(there, inPlans);
    EXPECT_EQ(NamesIn(elsewhere.path()),
              c.there == kInTheWorkingFolder ? std::vector<std::string>{c.written} : std::vector<std::string>{});
    if (c.there == kInTheWorkingFolder) EXPECT_EQ(ReadWholeFile(elsewhere.path() + c.written), older);
    if (c.there == kInTheFolderShown) EXPECT_EQ(ReadWholeFile(path), older);
    EXPECT_EQ(ReadWholeFile(plan_), planBytes);
    if (c.there == kTheDrawingsOwn) {
      const QString history = frame.HistoryBox().toPlainText();
      EXPECT_TRUE(history.section(QLatin1Char('\n'), historyLines - 1)
                      .contains(QString::fromStdString("\"" + plan_ + "\"!")))
          << history.toStdString();
    }
    for (const std::string& name : NamesIn(elsewhere.path())) fs::remove(elsewhere.path() + name);
    if (c.there != kTheDrawingsOwn) fs::remove(path);
  }
}

// Every writer aimed at the file of a drawing open in another window (two
// of them, one named as a drawing, one as a PDF) refuses it before any
// question whether to replace it, however the questions are answered, and
// the file keeps its bytes: a Yes would promise what the writer refuses.
// The names are typed in the program's own dialogs, as a user types them.
TEST_F(ExportAndSaveAsTest, EveryWriterRefusesADrawingOpenInAnotherWindowBeforeAnyQuestion) {
  FcGraph plan;
  AddTestLine(plan, {0, 0}, {100, 50});
  DefineTestBlock(plan, "DOOR", [](FcGraph& block) { AddTestLine(block, {0, 0}, {10, 10}); });
  plan_ = home_.path() + "plan.dxf";
  ASSERT_EQ(SaveDrawing(plan, plan_, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  const std::string fields = home_.path() + "fields.txt";
  std::ofstream(fields) << "BL:NAME C006000\nROOM C004000\n";
  FcGraph other;
  AddTestLine(other, {0, 0}, {5, 5});
  // Open reads a drawing by its contents: one named as a PDF is a file
  // Export and a print to a file could reach.
  const std::string otherDxf = home_.path() + "other.dxf";
  const std::string otherPdf = home_.path() + "other.pdf";
  for (const std::string& path : {otherDxf, otherPdf})
    ASSERT_EQ(SaveDrawing(other, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  const std::string otherBytes = ReadWholeFile(otherDxf);
  MainFrame& frame = Start({QString::fromStdString(plan_)});
  frame.SetQuestions(nullptr);
  DrawingView& view = *frame.ActiveView();
  for (const std::string& path : {otherDxf, otherPdf}) ASSERT_NE(frame.OpenDrawingWindow(path), nullptr);
  // A print to a file: the setup shows the file's name box.
  SetPrinter(std::make_shared<QtPrinter>(QString::fromStdString(home_.path() + "printed.pdf")));

  const auto openElsewhere = [](const std::string& path) {
    return "the file of a drawing open in another window \"" + path + "\"!";
  };
  const struct {
    const char* command;
    std::string typed;
    std::string refusal;
  } writers[] = {
      {"saveas", otherDxf,
       otherDxf + " is open in another window. Save this drawing under another name, or close that window first."},
      {"wblock", otherDxf, "Can't write the block over " + openElsewhere(otherDxf)},
      {"plot", otherPdf, "Can't print over " + openElsewhere(otherPdf)},
      {"attext", otherDxf, "Can't write the extraction over " + openElsewhere(otherDxf)},
      {"export", otherPdf, "Can't export over " + openElsewhere(otherPdf)},
  };
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.command);
    std::vector<std::string> asked;
    std::vector<std::string> told;
    // A message box: a question is answered Yes, anything else closed.
    const auto answerBox = [&](QMessageBox& box) {
      QAbstractButton* yes = box.button(QMessageBox::Yes);
      (yes != nullptr ? asked : told).push_back(box.text().toStdString());
      if (yes != nullptr) yes->click();
      else box.done(QDialog::Accepted);
    };
    const auto typeAndAccept = [&](QDialog& dialog, QLineEdit& box, const std::string& typed) {
      box.setText(QString::fromStdString(typed));
      ModalCloser boxes([&](QDialog& shown) {
        if (auto* box = qobject_cast<QMessageBox*>(&shown)) answerBox(*box);
        return shown.result();
      }, ModalCloser::Ends::kEvery);
      // The dialog's own OK where it has one: the print dialog's checks
      // run on its button before it accepts.
      auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
      QPushButton* ok = buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr;
      if (ok != nullptr) ok->click();
      else dialog.accept();
      if (dialog.isVisible()) dialog.reject();
    };
    int formsShown = 0;
    EveryDialog dialogs([&](QDialog& dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        if (box->objectName() == QStringLiteral("menuFileMessage")) box->done(QDialog::Accepted);
        else answerBox(*box);
        return;
      }
      // The form shown again after a refusal is cancelled.
      if (++formsShown > 2) {
        dialog.reject();
        return;
      }
      if (auto* chooser = qobject_cast<QFileDialog*>(&dialog)) {
        const fs::path typed(writer.typed);
        chooser->setDirectory(QString::fromStdString(typed.parent_path().string()));
        chooser->findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
        typeAndAccept(*chooser, *chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                      typed.filename().string());
        return;
      }
      if (auto* blocks = dialog.findChild<QComboBox*>(QStringLiteral("names"))) {
        blocks->setCurrentIndex(blocks->findText(QStringLiteral("DOOR")));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return;
      }
      if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("file"))) {
        dialog.findChild<QComboBox*>(QStringLiteral("type"))->setCurrentIndex(CExportDlg::kTypePdf);
        typeAndAccept(dialog, *file, writer.typed);
        return;
      }
      if (auto* output = dialog.findChild<QLineEdit*>(QStringLiteral("output"))) {
        dialog.findChild<QLineEdit*>(QStringLiteral("template"))->setText(QString::fromStdString(fields));
        typeAndAccept(dialog, *output, writer.typed);
        return;
      }
      // The print: the device setup's file named, then the print cancelled.
      QPushButton* setup = nullptr;
      for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Device Set...")) setup = button;
      if (setup == nullptr) {
        dialog.reject();
        return;
      }
      ModalCloser printer([&](QDialog& shown) {
        auto* name = shown.findChild<QLineEdit*>(QStringLiteral("filename"));
        if (name == nullptr) return int(QDialog::Rejected);
        typeAndAccept(shown, *name, writer.typed);
        return shown.result();
      });
      setup->click();
      dialog.reject();
    });
    TypeLine(view, writer.command);
    ProcessUntil([&] { return !view.Core().CommandRuns(); });

    EXPECT_EQ(asked, std::vector<std::string>{});
    const std::vector<std::string>& history = view.CommandLine().History();
    const bool toldInTheHistory = !history.empty() && history.back() == writer.refusal;
    EXPECT_EQ(told, toldInTheHistory ? std::vector<std::string>{} : std::vector<std::string>{writer.refusal});
    for (const std::string& path : {otherDxf, otherPdf}) EXPECT_EQ(ReadWholeFile(path), otherBytes);
    EXPECT_EQ(view.Drawing().GetSysVars().dwgname.str(), std::string("plan.dxf"));
  }
  SetPrinter(nullptr);
}

}  // namespace
