#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/paths.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "platform/program_settings.h"
#include "tests/support/corpus_lines.h"
#include "tests/support/program_window.h"
#include "tests/support/scripted_questions.h"
#include "window/main_frame.h"

namespace {

// The id of a process that has ended: a child that exits at once, reaped.
long EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return static_cast<long>(child);
}

int Count(const std::vector<std::string>& lines, const std::string& start) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); }));
}

// The program started in a temporary home, which is also its program
// folder and so the folder of untitled drawings' autosaves. A crash is a
// frame that goes without closing its drawings, which is all a crash
// leaves behind for the next start to see.
class AutosaveRecoveryTest : public ProgramWindowTest {
 protected:
  MainFrame& Start(const QStringList& arguments) { return ProgramWindowTest::Start(arguments); }
  MainFrame& Start(const std::string& drawing) { return Start(QStringList{QString::fromStdString(drawing)}); }

  // Draws one line through the command line, as a user does.
  static void DrawLine(DrawingView& view) {
    for (const char* line : {"line", "0,0", "10,10", ""}) TypeLine(view, line);
  }

  // A session on the drawing that draws a line, autosaves and crashes;
  // the autosave is left a minute newer than the drawing file.
  std::string CrashAfterAutosave(const std::string& drawing) {
    DrawingView& view = *Start(drawing).ActiveView();
    DrawLine(view);
    view.AutoSave();
    const std::string autosave = view.AutoSavePath();
    frame_.reset();
    std::filesystem::last_write_time(autosave,
                                     std::filesystem::last_write_time(drawing) + std::chrono::minutes(1));
    return autosave;
  }

  std::string CopyDrawing(const std::string& name) { return CopyFile(kLinesDrawing, name); }

  // The notes this process keeps of its named drawings' copies, as a
  // program that has ended would have left them.
  void LeaveNotesOfEndedProgram() {
    std::vector<std::filesystem::path> notes;
    for (const auto& entry : std::filesystem::directory_iterator(AutosaveFolder()))
      if (entry.path().extension() == ".named") notes.push_back(entry.path());
    ASSERT_FALSE(notes.empty());
    const std::string ended = std::to_string(EndedProcessId());
    for (std::size_t i = 0; i < notes.size(); ++i)
      std::filesystem::rename(notes[i], AutosaveFolder() + "kovra_autosave-" + ended + "-" + std::to_string(i) + ".named");
  }
};

TEST_F(AutosaveRecoveryTest, ANewerAutosaveIsOfferedOnOpeningAndYesTakesItBackUnderTheDrawingsName) {
  const std::string drawing = CopyDrawing("plan.dxf");
  const std::string autosave = CrashAfterAutosave(drawing);
  ASSERT_EQ(autosave, home_.path() + "plan.dxf.sv$");
  questions_.questions.clear();

  questions_.recoverAnswer = UserQuestions::RecoverAnswer::kRecover;
  DrawingView& view = *Start(drawing).ActiveView();
  ASSERT_EQ(questions_.questions.size(), 1u);
  EXPECT_NE(questions_.questions.front().find("plan.dxf.sv$"), std::string::npos) << questions_.questions.front();
  FcGraph& recovered = view.Drawing();
  EXPECT_EQ(LineCount(recovered), 4);
  EXPECT_EQ(recovered.GetSysVars().Modified, 1);
  EXPECT_EQ(recovered.GetSysVars().dwgname.str(), "plan.dxf");
  // Saving writes the drawing's own form, not the autosave's ASCII.
  EXPECT_EQ(recovered.GetFileKind(), FcFileKind::kBinaryDxf);
  EXPECT_EQ(frame_->Area().subWindowList().front()->windowTitle(), QStringLiteral(" * plan.dxf"));

  ASSERT_TRUE(view.SaveNow());
  EXPECT_FALSE(std::filesystem::exists(autosave));
  FcGraph saved;
  ASSERT_EQ(OpenDrawing(saved, drawing, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(LineCount(saved), 4);
  EXPECT_EQ(saved.GetFileKind(), FcFileKind::kBinaryDxf);
}

// plan.dxf beside plan.dwg: while both are open each writes a copy of its
// own, and after a crash each is offered its own work back. The drawing
// file's copy keeps the name it always had.
TEST_F(AutosaveRecoveryTest, DrawingsOfOneTitleInOneFolderKeepCopiesOfTheirOwn) {
  const std::string dxf = CopyDrawing("plan.dxf");
  const std::string dwg = home_.path() + "plan.dwg";
  {
    FcGraph drawing;
    ASSERT_EQ(OpenDrawing(drawing, dxf, false, nullptr), FcOpenResult::kDone);
    ASSERT_EQ(SaveDrawing(drawing, dwg, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  }
  MainFrame& frame = Start(QStringList{QString::fromStdString(dxf), QString::fromStdString(dwg)});
  ASSERT_EQ(frame.Views().size(), 2u);
  struct Session {
    std::string drawing;
    int linesDrawn;
    std::string autosave;
  } sessions[] = {{dxf, 1, {}}, {dwg, 2, {}}};
  for (Session& session : sessions) {
    const std::vector<DrawingView*> views = frame.Views();
    const auto view = std::find_if(views.begin(), views.end(),
                                   [&](DrawingView* open) { return open->FilePath() == session.drawing; });
    ASSERT_NE(view, views.end()) << session.drawing;
    for (int line = 0; line < session.linesDrawn; ++line) DrawLine(**view);
    (*view)->AutoSave();
    session.autosave = (*view)->AutoSavePath();
  }
  EXPECT_EQ(sessions[1].autosave, home_.path() + "plan.sv$");
  EXPECT_NE(sessions[0].autosave, sessions[1].autosave);
  frame_.reset();

  questions_.recoverAnswer = UserQuestions::RecoverAnswer::kRecover;
  for (const Session& session : sessions) {
    std::filesystem::last_write_time(session.autosave,
                                     std::filesystem::last_write_time(session.drawing) + std::chrono::minutes(1));
    DrawingView& view = *Start(session.drawing).ActiveView();
    EXPECT_EQ(LineCount(view.Drawing()), 3 + session.linesDrawn) << session.drawing;
    EXPECT_EQ(view.Drawing().GetSysVars().dwgname.str(), PathFileName(session.drawing));
    frame_.reset();
  }
}

// A backslash is a character of a file name here, also in a name given
// relative to the folder the program starts in: the drawing is saved, and
// its copy written, beside it under that very name, never in a folder the
// backslash seems to name.
TEST_F(AutosaveRecoveryTest, ANameHoldingABackslashIsSavedAndAutosavedUnderThatName) {
  const std::string drawing = CopyDrawing("a\\b.dxf");
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(home_.path());
  DrawingView& view = *Start(QStringList{QStringLiteral("a\\b.dxf")}).ActiveView();
  std::filesystem::current_path(started);
  const FcSystemVar& vars = view.Drawing().GetSysVars();
  ASSERT_EQ(vars.dwgtitled, 1);
  EXPECT_EQ(vars.dwgname.str(), "a\\b.dxf");
  std::error_code error;
  EXPECT_TRUE(std::filesystem::equivalent(vars.dwgprefix.str(), home_.path(), error)) << vars.dwgprefix.str();

  DrawLine(view);
  view.AutoSave();
  const std::string autosave = view.AutoSavePath();
  EXPECT_TRUE(std::filesystem::equivalent(autosave, home_.path() + "a\\b.dxf.sv$", error)) << autosave;
  ASSERT_TRUE(view.SaveNow());
  EXPECT_FALSE(std::filesystem::exists(home_.path() + "a"));
  EXPECT_FALSE(std::filesystem::exists(autosave));
  FcGraph saved;
  ASSERT_EQ(OpenDrawing(saved, drawing, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(LineCount(saved), 4);
}

// No, as the question says, gives the copy up once the drawing has opened:
// kept, it would be offered at every open until a save, and a Yes by habit
// then would bring old work back over the saved file.
TEST_F(AutosaveRecoveryTest, ADeclinedAutosaveIsRemovedAndAnOlderOneIsNotOffered) {
  const std::string drawing = CopyDrawing("plan.dxf");
  const std::string autosave = CrashAfterAutosave(drawing);
  const std::string older = home_.path() + "older.sv$";
  std::filesystem::copy_file(autosave, older);
  questions_.questions.clear();

  DrawingView& declined = *Start(drawing).ActiveView();
  ASSERT_EQ(questions_.questions.size(), 1u);
  EXPECT_NE(questions_.questions.front().find("No discards the copy"), std::string::npos)
      << questions_.questions.front();
  EXPECT_EQ(LineCount(declined.Drawing()), 3);
  EXPECT_EQ(declined.Drawing().GetSysVars().Modified, 0);
  EXPECT_FALSE(std::filesystem::exists(autosave));
  frame_.reset();

  questions_.questions.clear();
  Start(drawing);
  EXPECT_TRUE(questions_.questions.empty());
  frame_.reset();

  questions_.recoverAnswer = UserQuestions::RecoverAnswer::kRecover;
  std::filesystem::rename(older, autosave);
  std::filesystem::last_write_time(autosave, std::filesystem::last_write_time(drawing) - std::chrono::minutes(1));
  DrawingView& opened = *Start(drawing).ActiveView();
  EXPECT_TRUE(questions_.questions.empty());
  EXPECT_EQ(LineCount(opened.Drawing()), 3);
}

// A named drawing's copy that a crash left is offered at the next start,
// whether or not that drawing is opened. Cancel keeps it for the start
// after; Yes opens the drawing with it; No removes it.
TEST_F(AutosaveRecoveryTest, ANamedDrawingsAutosaveLeftByACrashIsOfferedAtStart) {
  const std::string drawing = CopyDrawing("plan.dxf");
  const std::string autosave = CrashAfterAutosave(drawing);
  LeaveNotesOfEndedProgram();

  questions_.questions.clear();
  questions_.recoverAnswer = UserQuestions::RecoverAnswer::kLater;
  MainFrame& later = Start(QStringList{});
  ASSERT_EQ(questions_.questions.size(), 1u);
  EXPECT_NE(questions_.questions.front().find(drawing), std::string::npos) << questions_.questions.front();
  EXPECT_NE(questions_.questions.front().find(autosave), std::string::npos) << questions_.questions.front();
  ASSERT_EQ(later.Views().size(), 1u);
  EXPECT_EQ(later.Views().front()->Drawing().GetSysVars().dwgtitled, 0);
  frame_.reset();

  questions_.questions.clear();
  questions_.recoverAnswer = UserQuestions::RecoverAnswer::kRecover;
  MainFrame& recovered = Start(QStringList{});
  EXPECT_EQ(questions_.questions.size(), 1u);
  ASSERT_EQ(recovered.Views().size(), 1u);
  DrawingView& view = *recovered.Views().front();
  EXPECT_EQ(view.FilePath(), drawing);
  EXPECT_EQ(LineCount(view.Drawing()), 4);
  EXPECT_EQ(view.Drawing().GetSysVars().Modified, 1);
  // The window took the copy over; it ends the way the last one did.
  frame_.reset();
  LeaveNotesOfEndedProgram();

  questions_.questions.clear();
  questions_.recoverAnswer = UserQuestions::RecoverAnswer::kDecline;
  Start(QStringList{});
  EXPECT_EQ(questions_.questions.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(autosave));
  frame_.reset();
  questions_.questions.clear();
  DrawingView& opened = *Start(drawing).ActiveView();
  EXPECT_TRUE(questions_.questions.empty());
  EXPECT_EQ(LineCount(opened.Drawing()), 3);
}

// A drawing named when the program starts whose copy a crash left is
// offered once and, taken back, is the window the name opens: the history
// does not call it open already.
TEST_F(AutosaveRecoveryTest, ADrawingNamedAtStartAndTakenBackFromItsCopyIsNotCalledOpenAlready) {
  const std::string drawing = CopyDrawing("plan.dxf");
  CrashAfterAutosave(drawing);
  LeaveNotesOfEndedProgram();

  questions_.questions.clear();
  questions_.recoverAnswer = UserQuestions::RecoverAnswer::kRecover;
  MainFrame& frame = Start(drawing);
  EXPECT_EQ(questions_.questions.size(), 1u);
  ASSERT_EQ(frame.Views().size(), 1u);
  DrawingView& view = *frame.Views().front();
  EXPECT_EQ(view.FilePath(), drawing);
  EXPECT_EQ(LineCount(view.Drawing()), 4);
  EXPECT_EQ(Count(view.CommandLine().History(), drawing + " is open in this window already."), 0);
  const QString history = frame.HistoryBox().toPlainText();
  EXPECT_FALSE(history.contains(QStringLiteral("open in this window already"))) << history.toStdString();
}

TEST_F(AutosaveRecoveryTest, AnUnreadableAutosaveIsNamedAndTheDrawingOpensAsSaved) {
  const std::string drawing = CopyDrawing("plan.dxf");
  // Cut short: a file of another writer opens with what it holds whole, but
  // a copy the program wrote whole that lacks its end is not recovered in
  // part over the saved drawing.
  const std::string autosave = home_.Write("plan.dxf.sv$", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n");
  std::filesystem::last_write_time(autosave, std::filesystem::last_write_time(drawing) + std::chrono::minutes(1));

  questions_.recoverAnswer = UserQuestions::RecoverAnswer::kRecover;
  DrawingView& view = *Start(drawing).ActiveView();
  ASSERT_FALSE(questions_.messages.empty());
  EXPECT_NE(questions_.messages.front().find("plan.dxf.sv$"), std::string::npos) << questions_.messages.front();
  EXPECT_EQ(LineCount(view.Drawing()), 3);
  EXPECT_EQ(view.Drawing().GetSysVars().Modified, 0);
  EXPECT_TRUE(std::filesystem::exists(autosave));
}

TEST_F(AutosaveRecoveryTest, AnUntitledDrawingOfAnEndedProgramIsOfferedAtStartAndBecomesTheNewOnesCopy) {
  MainFrame& first = Start(QStringList{});
  DrawingView& untitled = *first.ActiveView();
  DrawingView& other = *first.NewDrawingWindow();
  EXPECT_NE(untitled.AutoSavePath(), other.AutoSavePath());
  DrawLine(untitled);
  untitled.AutoSave();
  const std::string written = untitled.AutoSavePath();
  ASSERT_TRUE(std::filesystem::exists(written));
  // The user's data folder, not the program's own, which may be a read-only
  // install.
  EXPECT_EQ(PathDirectory(written), AutosaveFolder());
  frame_.reset();
  // Ours is the copy of a program still running: it is not offered, nor
  // is one of another program that runs.
  const std::string orphan = AutosaveFolder() + "kovra_autosave-" + std::to_string(EndedProcessId()) + "-7.ac$";
  const std::string running = AutosaveFolder() + "kovra_autosave-" + std::to_string(getppid()) + "-1.ac$";
  std::filesystem::copy_file(written, orphan);
  std::filesystem::copy_file(written, running);

  questions_.recoverAnswer = UserQuestions::RecoverAnswer::kRecover;
  MainFrame& frame = Start(QStringList{});
  ASSERT_EQ(questions_.questions.size(), 1u);
  EXPECT_NE(questions_.questions.front().find(orphan), std::string::npos) << questions_.questions.front();
  ASSERT_EQ(frame.Views().size(), 1u);
  DrawingView& view = *frame.Views().front();
  EXPECT_EQ(LineCount(view.Drawing()), 1);
  EXPECT_EQ(view.Drawing().GetSysVars().dwgtitled, 0);
  EXPECT_EQ(view.Drawing().GetSysVars().Modified, 1);
  EXPECT_FALSE(std::filesystem::exists(orphan));
  EXPECT_TRUE(std::filesystem::exists(view.AutoSavePath()));
  EXPECT_TRUE(std::filesystem::exists(running));
  EXPECT_TRUE(std::filesystem::exists(written));

  // Closing without keeping the changes gives the copy up.
  const std::string own = view.AutoSavePath();
  questions_.saveAnswer = UserQuestions::SaveAnswer::kNo;
  frame.CloseActiveDrawing();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  EXPECT_FALSE(std::filesystem::exists(own));
}

TEST_F(AutosaveRecoveryTest, ADeclinedUntitledAutosaveIsDiscarded) {
  const std::string orphan = home_.Write("data/Stonebay/KOVRA 2/kovra_autosave-" + std::to_string(EndedProcessId()) + "-1.ac$");
  MainFrame& frame = Start(QStringList{});
  EXPECT_EQ(questions_.questions.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(orphan));
  ASSERT_EQ(frame.Views().size(), 1u);
  EXPECT_EQ(frame.Views().front()->Drawing().GetSysVars().Modified, 0);
}

// Esc on the frame's own offer is no choice: nothing is taken back and
// nothing given up, the drawing the copy stands for stays closed, and the
// copy is offered again at the next start.
TEST_F(AutosaveRecoveryTest, EscOnTheOfferKeepsTheCopyForTheNextStart) {
  const std::string drawing = CopyDrawing("plan.dxf");
  const std::string named = CrashAfterAutosave(drawing);
  DrawingView& view = *Start(QStringList{}).ActiveView();
  DrawLine(view);
  view.AutoSave();
  const std::string untitled = view.AutoSavePath();
  frame_.reset();
  const std::string orphan = AutosaveFolder() + "kovra_autosave-" + std::to_string(EndedProcessId()) + "-1.ac$";
  std::filesystem::rename(untitled, orphan);

  // Each offer is a box of its own, shown in its own loop; Esc goes to it
  // once that loop runs.
  std::vector<QString> offers;
  const int level = QThread::currentThread()->loopLevel();
  QTimer esc;
  QObject::connect(&esc, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || QThread::currentThread()->loopLevel() <= level) return;
    if (!offers.empty() && offers.back() == box->text()) return;
    offers.push_back(box->text());
    QTest::keyClick(box, Qt::Key_Escape);
  });
  esc.start(5);
  frame_ = StartProgram({QString::fromStdString(drawing)}, *store_, home_.path() + "kovra", nullptr);
  esc.stop();
  EXPECT_EQ(offers.size(), 2u);
  ASSERT_EQ(frame_->Views().size(), 1u);
  EXPECT_EQ(frame_->Views().front()->Drawing().GetSysVars().dwgtitled, 0);
  EXPECT_TRUE(std::filesystem::exists(named));
  EXPECT_TRUE(std::filesystem::exists(orphan));
  frame_.reset();

  questions_.recoverAnswer = UserQuestions::RecoverAnswer::kRecover;
  MainFrame& frame = Start(drawing);
  EXPECT_EQ(questions_.questions.size(), 2u);
  ASSERT_EQ(frame.Views().size(), 2u);
  for (DrawingView* recovered : frame.Views()) {
    EXPECT_EQ(LineCount(recovered->Drawing()), recovered->Drawing().GetSysVars().dwgtitled != 0 ? 4 : 1);
  }
}

TEST_F(AutosaveRecoveryTest, AFailedAutosaveSaysSoOnceAndSavingRemovesTheCopy) {
  DrawingView& view = *Start(QStringList{}).ActiveView();
  DrawLine(view);
  ProgramSettings& settings = GetProgramSettings();
  const std::string folder = settings.autosave_directory;
  settings.autosave_directory = home_.path() + "missing/";
  view.AutoSave();
  view.AutoSave();
  EXPECT_EQ(Count(view.CommandLine().History(),
                  "Auto save failed. Cannot save " + view.AutoSavePath() + ": the folder does not exist."),
            1);
  EXPECT_EQ(view.Drawing().GetSysVars().Modified, 1);

  settings.autosave_directory = folder;
  view.AutoSave();
  const std::string copy = view.AutoSavePath();
  ASSERT_TRUE(std::filesystem::exists(copy));
  // A later failure is told again.
  settings.autosave_directory = home_.path() + "missing/";
  view.AutoSave();
  EXPECT_EQ(Count(view.CommandLine().History(), "Auto save failed. "), 2);
  settings.autosave_directory = folder;

  questions_.saveChoice = {home_.path() + "kept.dxf", FcFileKind::kAsciiDxf};
  ASSERT_TRUE(view.SaveNow());
  EXPECT_FALSE(std::filesystem::exists(copy));
  // The named drawing's copy goes beside it, and with the next save.
  DrawLine(view);
  view.AutoSave();
  EXPECT_TRUE(std::filesystem::exists(home_.path() + "kept.dxf.sv$"));
  ASSERT_TRUE(view.SaveNow());
  EXPECT_FALSE(std::filesystem::exists(home_.path() + "kept.dxf.sv$"));
  // A timer that outlived the save writes no copy of what the file holds.
  const std::size_t lines = view.CommandLine().History().size();
  view.AutoSave();
  EXPECT_FALSE(std::filesystem::exists(home_.path() + "kept.dxf.sv$"));
  EXPECT_EQ(view.CommandLine().History().size(), lines);
}

}  // namespace
