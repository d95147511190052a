#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <sstream>
#include <string>

#include "tests/support/drawing_file_support.h"
#include "tests/support/events_until.h"
#include "tests/support/modal_answerer.h"
#include "tests/support/program_window.h"
#include "platform/document_opener.h"
#include "shell/printer.h"
#include "tests/support/source_paths.h"
#include "window/qt_printer.h"
#include "window/main_frame.h"

// A new user's walk through every menu item and toolbar button: each is
// triggered, whatever it opens is answered one way, and afterwards the
// program must still take a command, and a walk that only backs out must
// leave the drawing as it was.
class MenuWalk {
 public:
  using Answer = ModalAnswerer::Answer;
  // Brings back a drawing window when an item closed the last one.
  using Reopen = std::function<void(MainFrame& frame)>;

  MenuWalk(MainFrame& frame, Reopen reopen) : frame_(frame), reopen_(std::move(reopen)) {}

  // Every item of the menus, then every toolbar button, except Exit and
  // the recent-files slot, which end or depend on more than one walk.
  static QList<QAction*> Items(MainFrame& frame) {
    QList<QAction*> items;
    const std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
      for (QAction* action : actions) {
        if (action->menu() != nullptr) {
          collect(action->menu()->actions());
          continue;
        }
        if (action->isSeparator() || action->objectName() == QLatin1String("recentFiles") ||
            action->objectName() == QLatin1String("windowListItem") || action->text().startsWith("E&xit"))
          continue;
        items << action;
      }
    };
    collect(frame.menuBar()->actions());
    for (QToolBar* toolbar : frame.findChildren<QToolBar*>())
      if (toolbar->objectName() != QLatin1String("NoDrawingToolbar")) collect(toolbar->actions());
    return items;
  }

  // The item or button of that name, as NameOf gives it; null when none.
  static QAction* Find(MainFrame& frame, const std::string& name) {
    for (QAction* item : Items(frame))
      if (NameOf(item) == name) return item;
    return nullptr;
  }

  static std::string NameOf(QAction* item) {
    QString text = item->text();
    text.remove(QLatin1Char('&'));
    const auto* toolbar = qobject_cast<QToolBar*>(item->parent());
    return (toolbar != nullptr ? "button " : "item ") + text.section(QLatin1Char('\t'), 0, 0).toStdString();
  }

  // The drawing as a file would hold it, less what changes without the
  // user changing it: the clock, the next handle, the view (the viewport
  // records) and the settings objects that are made with their defaults
  // the first time a command looks for them.
  static std::string Contents(FcGraph& graph) {
    std::vector<std::pair<std::string, std::string>> groups;
    std::istringstream lines(AsciiDxfOf(graph));
    std::string code;
    std::string value;
    while (std::getline(lines, code) && std::getline(lines, value)) groups.emplace_back(Trimmed(code), Trimmed(value));
    std::set<std::string> madeOnFirstLook;
    for (std::size_t i = 0; i + 1 < groups.size(); ++i)
      if (groups[i].first == "3" && IsMadeOnFirstLook(groups[i].second) && groups[i + 1].first == "350")
        madeOnFirstLook.insert(groups[i + 1].second);
    std::string out;
    std::string record;
    bool skipped = false;
    bool skipVariable = false;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      const auto& [groupCode, groupValue] = groups[i];
      if (groupCode == "0") {
        if (!skipped) out += record;
        record.clear();
        skipped = groupValue == "VPORT";
        skipVariable = false;
      }
      if (groupCode == "5" && madeOnFirstLook.contains(groupValue)) skipped = true;
      if (groupCode == "9") skipVariable = IsViewOrClock(groupValue);
      if (groupCode == "3" && IsMadeOnFirstLook(groupValue)) {
        ++i;
        continue;
      }
      if (!skipVariable) record += groupCode + " " + groupValue + "\n";
    }
    if (!skipped) out += record;
    return out;
  }

  // Triggers the item and answers it; false when the program stopped
  // answering, so the walk cannot go on.
  bool Walk(QAction* item, Answer answer) {
    SCOPED_TRACE(NameOf(item));
    QPointer<DrawingView> view = frame_.ActiveView();
    const std::string before = view ? Contents(view->Drawing()) : std::string();
    const int modified = view ? view->Drawing().GetSysVars().Modified : 0;
    answerer_.Use(answer, fill_);
    item->trigger();
    if (!Settle(answer)) return false;
    if (!answerer_.Stuck().isEmpty()) {
      ADD_FAILURE() << "a dialog would not close: " << answerer_.Stuck().join(", ").toStdString();
      return false;
    }
    const bool backedOut = answer == Answer::kEscape || answer == Answer::kCancel;
    if (backedOut && view && view == frame_.ActiveView()) {
      EXPECT_EQ(FirstDifference(before, Contents(view->Drawing())), "") << "the drawing changed";
      EXPECT_EQ(view->Drawing().GetSysVars().Modified, modified) << "the drawing counts as modified";
    }
    KeepOneWindow(view);
    return TakesACommand();
  }

  void SetFill(const QString& fill) { fill_ = fill; }
  const QStringList& Seen() const { return answerer_.Seen(); }

 private:
  static std::string Trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" ");
    const std::size_t last = line.find_last_not_of(" \r");
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
  }

  static bool IsMadeOnFirstLook(const std::string& name) {
    return name == "ACAD_IMAGE_DICT" || name == "ACAD_IMAGE_VARS" || name == "DrawOrderCtl";
  }

  static bool IsViewOrClock(const std::string& name) {
    static const char* const kNames[] = {"$TDUPDATE", "$TDUUPDATE", "$TDINDWG", "$TDUSRTIMER",
                                         "$VIEWCTR",  "$VIEWSIZE",  "$HANDSEED"};
    for (const char* known : kNames)
      if (name.rfind(known, 0) == 0) return true;
    return false;
  }

  // The record where the two first differ, as each has it.
  static std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t record = a.rfind("\n0 ", at);
    const std::size_t from = record == std::string::npos ? 0 : record + 1;
    return "was [" + a.substr(from, at - from + 80) + "] now [" + b.substr(from, at - from + 80) + "]";
  }

  // Runs the event loop until no drawing computes, answering each prompt
  // (Enter for the first when so asked, Esc otherwise) until every command
  // has ended.
  bool Settle(Answer answer) {
    int prompts = 0;
    for (;;) {
      QCoreApplication::processEvents();
      if (!EventsUntil([&] { return Quiet(); }, 60000)) {
        ADD_FAILURE() << "the program stopped answering";
        return false;
      }
      DrawingView* waiting = nullptr;
      for (DrawingView* view : frame_.Views())
        if (view->Core().CommandRuns()) waiting = view;
      if (waiting == nullptr) return true;
      if (++prompts > 20) {
        ADD_FAILURE() << "Esc does not end the command at \"" << frame_.PromptLine().text().toStdString() << "\"";
        return false;
      }
      const bool enter = answer == Answer::kOk && prompts == 1;
      QTest::keyClick(waiting, enter ? Qt::Key_Return : Qt::Key_Escape);
    }
  }

  bool Quiet() {
    for (DrawingView* view : frame_.Views())
      if (view->Core().CommandRuns() && !view->Core().IsWaitingForInput()) return false;
    return true;
  }

  // Closes the windows the item opened and brings one back when it closed
  // the last, so that the next item starts where this one did.
  void KeepOneWindow(DrawingView* kept) {
    for (DrawingView* view : frame_.Views()) {
      if (view == kept) continue;
      view->Drawing().GetSysVars().Modified = 0;
      view->parentWidget()->close();
    }
    QCoreApplication::processEvents();
    if (frame_.Views().empty()) reopen_(frame_);
  }

  // The command line takes a new command, which asks and ends on Esc.
  bool TakesACommand() {
    DrawingView* view = frame_.ActiveView();
    if (view == nullptr) {
      ADD_FAILURE() << "no drawing window";
      return false;
    }
    view->setFocus();
    for (char ch : std::string("_id")) QTest::keyClick(view, ch);
    QTest::keyClick(view, Qt::Key_Return);
    if (!EventsUntil([&] { return view->Core().IsWaitingForInput(); }, 60000)) {
      ADD_FAILURE() << "the command line takes no command";
      return false;
    }
    QTest::keyClick(view, Qt::Key_Escape);
    if (!EventsUntil([&] { return !view->Core().CommandRuns(); }, 60000)) {
      ADD_FAILURE() << "Esc does not end a command";
      return false;
    }
    return true;
  }

  MainFrame& frame_;
  Reopen reopen_;
  ModalAnswerer answerer_;
  QString fill_;
};

inline const std::string kWalkedCorpusDrawing = KovraCorpusDir() + "/dwg/libredwg__sample_2000.dwg";

// The program with its own menu file, the real dialogs, a printer that
// writes a PDF file and a desktop that opens nothing.
class MenuWalkTest : public ProgramWindowTest {
 protected:
  MenuWalkTest() {
    std::filesystem::create_directories(home_.path() + "Support");
    std::filesystem::copy_file(KovraSourceDir() + "/Support/kovra.mnu", home_.path() + "Support/kovra.mnu");
    SetPrinter(std::make_shared<QtPrinter>(QString::fromStdString(home_.path() + "printed.pdf")));
    SetDocumentOpener([](DocumentKind, const std::string&) { return true; });
  }
  ~MenuWalkTest() override {
    SetDocumentOpener({});
    SetPrinter(nullptr);
  }

  struct Walk {
    MenuWalk::Answer answer;
    const char* fill;
  };

  // Every answer in turn, each typed text among them, each walk in a
  // program of its own.
  static std::vector<Walk> EveryWalk() {
    using Answer = MenuWalk::Answer;
    return {{Answer::kEscape, ""},  {Answer::kCancel, ""},    {Answer::kOk, ""},     {Answer::kFill, ""},
            {Answer::kFill, "abc"}, {Answer::kFill, "1e300"}, {Answer::kFill, "-5"}, {Answer::kFill, "99999999999"}};
  }

  // "class: title" of every dialog the walks answered.
  std::set<std::string> dialogsSeen_;

  // The program started on a copy of the drawing (none: a new one) and
  // walked once for each walk.
  void WalkEverything(const std::string& drawing, const std::vector<Walk>& walks) {
    const std::string copy = "walked" + std::filesystem::path(drawing).extension().string();
    for (const Walk& walk : walks) {
      SCOPED_TRACE(drawing + " " + std::to_string(static_cast<int>(walk.answer)) + " \"" + walk.fill + "\"");
      const QStringList arguments =
          drawing.empty() ? QStringList() : QStringList{QString::fromStdString(CopyFile(drawing, copy))};
      MainFrame& frame = Start(arguments);
      frame.SetQuestions(nullptr);
      MenuWalk walker(frame, [&](MainFrame& shown) {
        if (drawing.empty() || shown.OpenDrawingWindow(arguments.front().toStdString()) == nullptr)
          shown.NewDrawingWindow();
      });
      walker.SetFill(QString::fromLatin1(walk.fill));
      // Found afresh at each step: an item may load the menus again.
      for (int i = 0; i < MenuWalk::Items(frame).size(); ++i)
        if (!walker.Walk(MenuWalk::Items(frame)[i], walk.answer)) return;
      for (const QString& dialog : walker.Seen()) dialogsSeen_.insert(dialog.toStdString());
      frame_.reset();
      std::filesystem::remove(home_.path() + copy);
    }
  }
};
