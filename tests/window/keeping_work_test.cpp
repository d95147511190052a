#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/graph.h"
#include "entities/text/mtext.h"
#include "files/drawing_file.h"
#include "platform/program_settings.h"
#include "tests/support/corpus_lines.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_window.h"
#include "window/main_frame.h"

namespace {

// The lines of the drawing the file holds; -1 when it cannot be opened.
int LinesInFile(const std::string& path) {
  FcGraph drawing;
  if (OpenDrawing(drawing, path, false, nullptr) != FcOpenResult::kDone) return -1;
  return LineCount(drawing);
}

// The ways a user can lose work at the windows: closing, undoing after a
// save, the question boxes.
class KeepingWorkTest : public ProgramWindowTest {
 protected:
  static void DrawLine(DrawingView& view) {
    for (const char* line : {"line", "0,0", "10,10", ""}) TypeLine(view, line);
  }

  // OK in the options sheet with the safety copy on every so many minutes,
  // or off.
  static void AcceptAutosave(DrawingView& view, bool on, int minutes) {
    ModalCloser closer([on, minutes](QDialog& dialog) {
      dialog.findChild<QCheckBox*>(QStringLiteral("autoSave"))->setChecked(on);
      dialog.findChild<QSpinBox*>(QStringLiteral("saveMinutes"))->setValue(minutes);
      return QDialog::Accepted;
    });
    TypeLine(view, "Options");
    ProcessPending();
    ASSERT_EQ(closer.Closed(), 1);
  }
};

// A step back or forth after a save makes the drawing differ from its
// file: the title shows it, the safety copy is armed again and closing
// asks, so that the drawing as shown is what gets kept.
TEST_F(KeepingWorkTest, UndoOrRedoAfterASaveIsAChangeThatClosingAsksAbout) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& view = *frame.ActiveView();
  DrawLine(view);
  const std::string path = home_.path() + "plan.dxf";
  questions_.saveChoice = {path, FcFileKind::kAsciiDxf};
  for (const char* step : {"undo", "redo", "undo"}) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(view.SaveNow());
    ASSERT_EQ(view.Drawing().GetSysVars().Modified, 0);
    TypeLine(view, step);
    EXPECT_EQ(view.Drawing().GetSysVars().Modified, 1);
    EXPECT_EQ(view.Title(), QStringLiteral(" * plan.dxf"));
    EXPECT_EQ(view.Drawing().GetSysVars().AutosaveState, 2);
  }
  frame.Area().tileSubWindows();
  EXPECT_EQ(frame.Area().subWindowList().front()->windowTitle(), QStringLiteral(" * plan.dxf"));
  KeepPicture(frame, QStringLiteral("title_modified_drawing.png"));
  ASSERT_EQ(LineCount(view.Drawing()), 0);
  ASSERT_EQ(LinesInFile(path), 1);

  questions_.saveAnswer = UserQuestions::SaveAnswer::kYes;
  frame.CloseActiveDrawing();
  ProcessPending();
  ASSERT_FALSE(questions_.questions.empty());
  EXPECT_EQ(questions_.questions.back(), "Save changes to " + path);
  EXPECT_TRUE(frame.Views().empty());
  EXPECT_EQ(LinesInFile(path), 0);
}

// An Erase that selects nothing changes nothing: the saved drawing keeps
// its plain title, closing asks nothing, and Undo takes back the line
// drawn before, not an Erase that never was.
TEST_F(KeepingWorkTest, AnEraseOfNothingLeavesASavedDrawingUnchanged) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& view = *frame.ActiveView();
  DrawLine(view);
  const std::string path = home_.path() + "plan.dxf";
  questions_.saveChoice = {path, FcFileKind::kAsciiDxf};
  ASSERT_TRUE(view.SaveNow());
  TypeLine(view, "erase");
  TypeLine(view, "");
  EXPECT_EQ(view.Drawing().GetSysVars().Modified, 0);
  EXPECT_EQ(view.Title(), QStringLiteral("plan.dxf"));
  frame.Area().tileSubWindows();
  KeepPicture(frame, QStringLiteral("title_after_erase_of_nothing.png"));
  TypeLine(view, "undo");
  const std::vector<std::string>& history = view.CommandLine().History();
  EXPECT_EQ(std::count(history.begin(), history.end(), "Undo : Erase"), 0);
  EXPECT_EQ(std::count(history.begin(), history.end(), "Undo : Line"), 1);
  EXPECT_EQ(LineCount(view.Drawing()), 0);
}

// A safety-copy interval stored beyond what a timer counts is not wrapped
// round to a few seconds, or to no copy at all: the copy waits as long as
// the timer can.
TEST_F(KeepingWorkTest, AnAutosaveIntervalBeyondWhatATimerCountsWaitsTheLongest) {
  MainFrame& frame = Start(QStringList{});
  // Minutes whose milliseconds pass 2^31, and 2^32 by thirteen seconds.
  for (const int minutes : {35792, 71583}) {
    SCOPED_TRACE(minutes);
    DrawingView& view = *frame.NewDrawingWindow();
    GetProgramSettings().save_time = minutes;
    DrawLine(view);
    ASSERT_EQ(view.Drawing().GetSysVars().AutosaveState, 2);
    const QTimer* timer = view.findChild<QTimer*>(QStringLiteral("autoSaveTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_GE(timer->intervalAsDuration(), std::chrono::hours(24 * 24));
  }
}

// A new safety-copy interval reaches the drawings that are open already:
// one whose changes wait for their copy has it within the new interval
// (what it has waited counts), before and after further changes; turned
// off, no copy is waiting, and turned on again, the waiting changes are
// copied; a drawing without changes waits for none.
TEST_F(KeepingWorkTest, AChangedAutosaveIntervalReachesEveryOpenDrawingAtOnce) {
  MainFrame& frame = Start(QStringList{});
  ASSERT_EQ(GetProgramSettings().save_time, 60);
  DrawingView& edited = *frame.ActiveView();
  DrawLine(edited);
  DrawingView& unchanged = *frame.NewDrawingWindow();
  const QTimer* editedTimer = edited.findChild<QTimer*>(QStringLiteral("autoSaveTimer"));
  const QTimer* unchangedTimer = unchanged.findChild<QTimer*>(QStringLiteral("autoSaveTimer"));
  ASSERT_NE(editedTimer, nullptr);
  ASSERT_NE(unchangedTimer, nullptr);
  ASSERT_TRUE(editedTimer->isActive());

  using std::chrono::minutes;
  const struct {
    const char* name;
    bool on;
    int interval;
    bool editAfter;
    bool waiting;
    minutes within;
  } cases[] = {
      {"shorter", true, 1, false, true, minutes(1)},
      {"edited after the change", true, 1, true, true, minutes(1)},
      {"off", false, 1, false, false, minutes(0)},
      {"on again", true, 5, false, true, minutes(5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcceptAutosave(unchanged, c.on, c.interval);
    if (c.editAfter) DrawLine(edited);
    EXPECT_EQ(editedTimer->isActive(), c.waiting);
    if (c.waiting) {
      EXPECT_LE(editedTimer->intervalAsDuration(), c.within);
    }
    EXPECT_FALSE(unchangedTimer->isActive());
  }
}

// Automatic saving paused in the options sheet comes back, in a later
// session too, with the interval it had: the greyed minutes keep showing
// it, ticking "Every" takes it again, and 0 minutes with "Every" ticked is
// refused with the range message, the sheet staying open.
TEST_F(KeepingWorkTest, AutosaveTurnedOffAndOnAgainTakesBackItsLastInterval) {
  AcceptAutosave(*Start(QStringList{}).ActiveView(), true, 25);
  ASSERT_EQ(GetProgramSettings().save_time, 25);
  {
    ModalCloser pause([](QDialog& sheet) {
      sheet.findChild<QCheckBox*>(QStringLiteral("autoSave"))->setChecked(false);
      return QDialog::Accepted;
    });
    TypeLine(*frame_->ActiveView(), "Options");
    ProcessPending();
    ASSERT_EQ(pause.Closed(), 1);
  }
  EXPECT_EQ(GetProgramSettings().save_time, 0);

  // A new session knows only what the settings file kept.
  frame_.reset();
  GetProgramSettings().save_time = 60;
  GetProgramSettings().last_save_time = 60;
  DrawingView& view = *Start(QStringList{}).ActiveView();
  ASSERT_EQ(GetProgramSettings().save_time, 0);
  int whileOff = -1;
  bool editableWhileOff = true;
  int ticked = -1;
  QString refusal;
  bool stayedOpen = false;
  ModalCloser resume([&](QDialog& sheet) {
    auto* every = sheet.findChild<QCheckBox*>(QStringLiteral("autoSave"));
    auto* minutes = sheet.findChild<QSpinBox*>(QStringLiteral("saveMinutes"));
    whileOff = minutes->value();
    editableWhileOff = minutes->isEnabled();
    KeepPicture(sheet, QStringLiteral("options_autosave_paused.png"));
    every->setChecked(true);
    ticked = minutes->value();
    minutes->setValue(0);
    {
      MessageCloser box;
      sheet.accept();
      refusal = box.Text();
    }
    stayedOpen = sheet.isVisible();
    minutes->setValue(ticked);
    return int(QDialog::Accepted);
  });
  TypeLine(view, "Options");
  ProcessPending();
  ASSERT_EQ(resume.Closed(), 1);
  EXPECT_EQ(whileOff, 25);
  EXPECT_FALSE(editableWhileOff);
  EXPECT_EQ(ticked, 25);
  EXPECT_EQ(refusal, QStringLiteral("Please enter an integer between 1 and 480."));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(GetProgramSettings().save_time, 25);
}

// Settings accepted in a dialog or at a prompt reach the settings file at
// once: a program that is killed afterwards, and never ends cleanly,
// starts again with them.
TEST_F(KeepingWorkTest, AcceptedSettingsReachTheSettingsFileAtOnce) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& view = *frame.ActiveView();
  const auto typeLines = [&view](std::initializer_list<const char*> lines) {
    for (const char* line : lines) TypeLine(view, line);
    if (view.Core().CommandRuns()) view.Core().OnChar(27);
    WaitForPromptOrIdle(view);
    ProcessPending();
  };
  const struct {
    const char* name;
    std::function<void()> accept;
    const char* stored;
  } cases[] = {
      {"options sheet", [&view] { AcceptAutosave(view, true, 25); }, "savetime=25"},
      {"program switch", [&] { typeLines({"zoomfactor", "42"}); }, "ZoomFactor=42"},
      {"dialog switch", [&] { typeLines({"attdia", "1"}); }, "attdia=1"},
      {"revision-cloud style", [&] { typeLines({"revcloud", "s", "c"}); }, "RevCloud\\Style=1"},
  };
  const std::string file = home_.path() + "kovra.ini";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.accept();
    std::ifstream in(file);
    std::string line;
    bool stored = false;
    while (std::getline(in, line)) stored = stored || line == c.stored;
    EXPECT_TRUE(stored);
  }
}

// A DWG save that must cut a text short says so in a box that names the
// text and the file kind that holds it whole, and leaves the drawing
// marked as changed, whether the Save As command or the question of a
// closing window saved it: the window, with the only whole copy of the
// text, stays open.
TEST_F(KeepingWorkTest, ADwgSaveThatCutsATextSaysSoInABoxAndTheDrawingStaysChanged) {
  const std::string notes = "Site notes: " + std::string(40000, 'n');
  const std::string source = home_.path() + "notes.dxf";
  {
    FcGraph graph;
    // Frozen, so that the window spends no time laying out forty thousand
    // letters at every regen.
    graph.FindOrCreateLayer("Notes")->SetFrozen(true);
    graph.SetCurrentLayer("Notes");
    auto* text = new FcMText;
    text->SetContents(std::string_view(notes));
    graph.AddEntity(text, false);
    ASSERT_EQ(SaveDrawing(graph, source, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  }
  MainFrame& frame = Start(QStringList{QString::fromStdString(source)});
  DrawingView& view = *frame.ActiveView();
  questions_.saveChoice = {home_.path() + "notes.dwg", FcFileKind::kDwg};
  questions_.saveAnswer = UserQuestions::SaveAnswer::kYes;
  const struct {
    const char* name;
    std::function<void()> save;
  } cases[] = {
      {"Save As", [&view] { TypeLine(view, "saveas"); }},
      {"closing", [&frame] { frame.CloseActiveDrawing(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    questions_.messages.clear();
    c.save();
    ProcessPending();
    ASSERT_EQ(questions_.messages.size(), 1u);
    const std::string& box = questions_.messages.back();
    EXPECT_NE(box.find("The multiline text "), std::string::npos) << box;
    EXPECT_NE(box.find(notes.substr(0, 40)), std::string::npos) << box;
    EXPECT_NE(box.find("A DXF file holds all of it."), std::string::npos) << box;
    EXPECT_EQ(view.Drawing().GetSysVars().Modified, 1);
    EXPECT_EQ(view.Title(), QStringLiteral(" * notes.dwg"));
    EXPECT_EQ(frame.Views().size(), 1u);
  }
  questions_.saveAnswer = UserQuestions::SaveAnswer::kNo;
}

// One file is one drawing: opening it again, by any spelling of its path,
// brings its window forward instead of reading a second drawing that would
// share its safety copy and save over its changes.
TEST_F(KeepingWorkTest, OpeningAFileThatIsOpenBringsItsWindowForward) {
  const std::string path = CopyFile(kLinesDrawing, "plan.dxf");
  MainFrame& frame = Start(QStringList{QString::fromStdString(path)});
  DrawingView& opened = *frame.ActiveView();
  DrawLine(opened);
  DrawingView& named = *frame.NewDrawingWindow();
  const std::string saved = home_.path() + "new.dxf";
  questions_.saveChoice = {saved, FcFileKind::kAsciiDxf};
  ASSERT_TRUE(named.SaveNow());
  ASSERT_NE(frame.OpenDrawingWindow(CopyFile(kLinesDrawing, "other.dxf")), nullptr);
  std::filesystem::create_symlink(path, home_.path() + "link.dxf");

  const struct {
    std::string path;
    DrawingView* view;
  } cases[] = {
      {path, &opened}, {home_.path() + "./plan.dxf", &opened}, {home_.path() + "link.dxf", &opened}, {saved, &named}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(frame.OpenDrawingWindow(c.path), c.view);
    EXPECT_EQ(frame.ActiveView(), c.view);
    EXPECT_EQ(frame.Views().size(), 3u);
    EXPECT_EQ(c.view->CommandLine().History().back(), c.path + " is open in this window already.");
  }
  EXPECT_EQ(LineCount(opened.Drawing()), 4);
  EXPECT_EQ(opened.Drawing().GetSysVars().Modified, 1);
}

// Nor does a save make one file two drawings: a name chosen for another
// drawing, by the save command or by the save of an untitled drawing that
// closes, that another window holds is refused with a message; the file,
// and both drawings, stay as they were. The name stays the holder's when
// its file has gone from the disk: the holder's next save writes there.
TEST_F(KeepingWorkTest, SavingUnderTheNameOfADrawingOpenInAnotherWindowIsRefused) {
  const auto saveAs = [](DrawingView& view) { TypeLine(view, "saveas"); };
  const auto saveUntitled = [](DrawingView& view) { EXPECT_FALSE(view.SaveNow()); };
  const struct {
    const char* name;
    std::function<void(DrawingView&)> save;
    bool fileGone;
  } cases[] = {
      {"SaveAs", saveAs, false},
      {"untitled", saveUntitled, false},
      {"SaveAsOverAGoneFile", saveAs, true},
      {"untitledOverAGoneFile", saveUntitled, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = CopyFile(kLinesDrawing, std::string(c.name) + ".dxf");
    MainFrame& frame = Start(QStringList{QString::fromStdString(path)});
    if (c.fileGone) std::filesystem::remove(path);
    const int lines = LinesInFile(path);
    DrawingView& holder = *frame.ActiveView();
    DrawLine(holder);
    DrawingView& other = *frame.NewDrawingWindow();
    DrawLine(other);
    questions_.messages.clear();
    questions_.saveChoice = {path, FcFileKind::kAsciiDxf};
    c.save(other);
    ProcessPending();
    ASSERT_EQ(questions_.messages.size(), 1u);
    EXPECT_EQ(questions_.messages.back(), path +
                                              " is open in another window. Save this drawing under another name, "
                                              "or close that window first.");
    EXPECT_EQ(LinesInFile(path), lines);
    EXPECT_TRUE(other.FilePath().empty());
    EXPECT_EQ(other.Drawing().GetSysVars().Modified, 1);
    EXPECT_EQ(holder.Drawing().GetSysVars().Modified, 1);
    questions_.saveAnswer = UserQuestions::SaveAnswer::kNo;
    frame_.reset();
  }
}

// The Close command closes its drawing once it has ended; a program that
// ends before then asks about that drawing once, as about every other.
TEST_F(KeepingWorkTest, TheProgramEndingRightAfterACloseCommandAsksOncePerDrawing) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& closing = *frame.ActiveView();
  DrawLine(closing);
  DrawLine(*frame.NewDrawingWindow());
  questions_.questions.clear();
  questions_.saveAnswer = UserQuestions::SaveAnswer::kNo;
  TypeLine(closing, "close");
  frame.close();
  ProcessPending();
  EXPECT_EQ(questions_.questions.size(), 2u);
  EXPECT_TRUE(frame.Views().empty());
}

// Ending the program asks about each modified drawing in turn; Cancel, or
// Esc in the frame's own box, stops the end at the first and keeps both
// drawings as they were, while No lets every window go.
TEST_F(KeepingWorkTest, EndingTheProgramAsksForEachDrawingAndCancelOrEscKeepsThem) {
  using Answer = UserQuestions::SaveAnswer;
  const struct {
    const char* name;
    Answer answer;
    bool ownBox;
    std::size_t asked;
    std::size_t left;
  } cases[] = {
      {"Cancel", Answer::kCancel, false, 1, 2},
      {"Esc", Answer::kCancel, true, 0, 2},
      {"No", Answer::kNo, false, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainFrame& frame = Start(QStringList{});
    DrawLine(*frame.ActiveView());
    DrawLine(*frame.NewDrawingWindow());
    questions_.questions.clear();
    questions_.saveAnswer = c.answer;
    if (c.ownBox) frame.SetQuestions(nullptr);
    int escapes = 0;
    const int level = QThread::currentThread()->loopLevel();
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || QThread::currentThread()->loopLevel() <= level) return;
      esc.stop();
      ++escapes;
      QTest::keyClick(box, Qt::Key_Escape);
    });
    if (c.ownBox) esc.start(5);
    frame.close();
    ProcessPending();
    EXPECT_EQ(escapes, c.ownBox ? 1 : 0);
    EXPECT_EQ(questions_.questions.size(), c.asked);
    EXPECT_EQ(frame.Views().size(), c.left);
    for (DrawingView* view : frame.Views()) {
      EXPECT_EQ(view->Drawing().GetSysVars().Modified, 1);
      EXPECT_EQ(LineCount(view->Drawing()), 1);
    }
    frame.SetQuestions(&questions_);
    questions_.saveAnswer = Answer::kNo;
    frame_.reset();
  }
}

}  // namespace
