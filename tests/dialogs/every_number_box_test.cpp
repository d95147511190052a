#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QLocale>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "commands/dialogs/about_dlg.h"
#include "commands/dialogs/real_box.h"
#include "commands/dialogs/att_def_dlg.h"
#include "commands/dialogs/att_edt_dlg.h"
#include "commands/dialogs/att_ext_dlg.h"
#include "commands/dialogs/attribute_edit_dlg.h"
#include "commands/dialogs/block_def_dlg.h"
#include "commands/dialogs/color_sel_dlg.h"
#include "commands/dialogs/dim_style_dlg.h"
#include "commands/dialogs/dim_style_mng_dlg.h"
#include "commands/dialogs/draft_set_dlg.h"
#include "commands/dialogs/ent_prop_dlg.h"
#include "commands/dialogs/export_dlg.h"
#include "commands/dialogs/hatch_dlg.h"
#include "commands/dialogs/img_adjust_dlg.h"
#include "commands/dialogs/img_attach_dlg.h"
#include "commands/dialogs/img_mng_dlg.h"
#include "commands/dialogs/input_str_dlg.h"
#include "commands/dialogs/input_text_dlg.h"
#include "commands/dialogs/inquire_dlg.h"
#include "commands/dialogs/insert_blk_dlg.h"
#include "commands/dialogs/layer_set_dlg.h"
#include "commands/dialogs/linetype_dlg.h"
#include "commands/dialogs/mtext_dlg.h"
#include "commands/dialogs/new_dim_style_dlg.h"
#include "commands/dialogs/open_dwg_dlg.h"
#include "commands/dialogs/option_dlg.h"
#include "commands/dialogs/pen_width_dlg.h"
#include "commands/dialogs/preview_dlg.h"
#include "commands/dialogs/print_dlg.h"
#include "commands/dialogs/ptype_dlg.h"
#include "commands/dialogs/purge_dlg.h"
#include "commands/dialogs/question_dlg.h"
#include "commands/dialogs/save_dwg_dlg.h"
#include "commands/dialogs/select_blk_dlg.h"
#include "commands/dialogs/select_condition_dlg.h"
#include "commands/dialogs/text_style_dlg.h"
#include "commands/dialogs/tol_edt_dlg.h"
#include "commands/dialogs/units_dlg.h"
#include "commands/settings/text_style_editing.h"
#include "database/dictionary.h"
#include "database/dim_style.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/number_box.h"
#include "dialogs/real_number_box.h"
#include "dialogs/whole_number_box.h"
#include "entities/text/attribute.h"
#include "core/number_separators.h"
#include "platform/program_settings.h"
#include "shell/entity_select_filter.h"
#include "shell/modal_dialog.h"
#include "tests/support/dialog_settings_scope.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_attach_data.h"
#include "tests/support/loaded_image_def.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/recording_printer.h"
#include "tests/support/separators_guard.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"

namespace {

// Every number box of every dialog the program shows, found from the
// dialog's own widgets, takes what is typed whole: a number past its range,
// below its floor, finer than its decimals or longer than an int, with an
// exponent or a sign, and letters, are shown as typed, and kept, or
// refused with a message when OK or Apply is pressed, the dialog staying
// open with the text as it was typed. A box that dropped the keystrokes its
// number could not hold kept what was left: 1e-7 became 17.

// The boxes of the pages a dialog builds only when they are first shown
// come into being as each page is shown.
void ShowEveryPage(QDialog& dialog) {
  for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
    for (int page = 0; page < tabs->count(); ++page) tabs->setCurrentIndex(page);
}

// A line edit that is part of a spin box or a list is that widget's, not
// a box of its own.
bool IsInnerEdit(const QLineEdit& edit) {
  for (QObject* up = edit.parent(); up != nullptr; up = up->parent()) {
    if (qobject_cast<QAbstractSpinBox*>(up) != nullptr) return true;
    if (up->inherits("QComboBox")) return true;
  }
  return false;
}

bool ReadsAsNumber(const QString& text) {
  bool isNumber = false;
  text.trimmed().toDouble(&isNumber);
  return isNumber;
}

struct Found {
  std::vector<QWidget*> boxes;
  // Line edits that hold a number as the dialog opens and are not marked
  // as number boxes: whatever is typed there is taken by rules of their own.
  QStringList unmarked;
};

// The pages a box lies on, by their places among their stack's pages,
// from the dialog down.
std::vector<int> PagePath(QWidget& box) {
  std::vector<int> path;
  for (QWidget* page = &box; page->parentWidget() != nullptr; page = page->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget())) path.insert(path.begin(), stack->indexOf(page));
  return path;
}

// A box keeps its place among the dialog's boxes when a sheet builds its
// page anew, which puts the boxes of a group after the others: by its
// page, then by its name.
void InPlaces(std::vector<QWidget*>& boxes) {
  std::stable_sort(boxes.begin(), boxes.end(), [](QWidget* a, QWidget* b) {
    return std::pair(PagePath(*a), a->objectName()) < std::pair(PagePath(*b), b->objectName());
  });
}

Found Collect(QDialog& dialog) {
  Found found;
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    if (qobject_cast<QAbstractSpinBox*>(widget) != nullptr) {
      found.boxes.push_back(widget);
      continue;
    }
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (edit == nullptr || IsInnerEdit(*edit)) continue;
    if (edit->property(kNumberBoxMark).toBool()) {
      found.boxes.push_back(widget);
    } else if (ReadsAsNumber(edit->text())) {
      found.unmarked << edit->objectName() + " \"" + edit->text() + "\"";
    }
  }
  InPlaces(found.boxes);
  return found;
}

Found NumberBoxes(QDialog& dialog) {
  ShowEveryPage(dialog);
  return Collect(dialog);
}

QString TextOf(QWidget& box) {
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(&box)) return spin->text();
  return static_cast<QLineEdit&>(box).text();
}

void SelectAll(QWidget& box) {
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(&box)) {
    spin->selectAll();
    return;
  }
  static_cast<QLineEdit&>(box).selectAll();
}

// Brings the page of the box at that place to the front, where a sheet
// may build the page anew; every page has been shown once. Walking them
// all again for each typing built the dimension style's six pages anew
// each time, half of the test's time.
QWidget& Reach(QDialog& dialog, std::size_t place) {
  QWidget* box = Collect(dialog).boxes[place];
  for (QWidget* page = box; page->parentWidget() != nullptr; page = page->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    if (stack == nullptr) continue;
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
      tabs->setCurrentWidget(page);
    } else {
      stack->setCurrentWidget(page);
    }
  }
  // A page built anew is shown, and sets what it turns on, once the
  // events its layout posted are handled.
  QApplication::sendPostedEvents();
  return *Collect(dialog).boxes[place];
}

bool IsApply(QDialog& dialog, QPushButton& button) {
  for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
    if (buttons->buttonRole(&button) == QDialogButtonBox::ApplyRole) return true;
  return button.text().remove(u'&') == QStringLiteral("Apply");
}

// After Apply took what was typed, the user leaves the dialog by Escape or
// by its button that closes it, in turn: either way what Apply took
// stays.
void LeaveAfterApply(QDialog& dialog, std::size_t turn) {
  if (turn % 2 == 0) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
    return;
  }
  for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
    for (QAbstractButton* button : buttons->buttons())
      if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
        button->click();
        return;
      }
}

// The end code a look gives the dialog: the one it ended with where the
// look closed it.
int EndCode(QDialog& dialog) { return dialog.isVisible() ? int(QDialog::Rejected) : dialog.result(); }

// The button that takes the boxes: Apply where a dialog applies without
// closing, else OK; one that is on after the edit.
QPushButton* TakingButton(QDialog& dialog) {
  for (QDialogButtonBox::ButtonRole role : {QDialogButtonBox::ApplyRole, QDialogButtonBox::AcceptRole})
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
      for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == role && button->isEnabled()) return qobject_cast<QPushButton*>(button);
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    const QString text = button->text().remove(u'&');
    if (button->isEnabled() && (text == QStringLiteral("OK") || text == QStringLiteral("Apply"))) return button;
  }
  return nullptr;
}

QChar Decimal() { return QChar::fromLatin1(GetNumberSeparators().decimal); }

// The number the user typed, as a reader that knows every way of writing
// one reads it, with the program's decimal separator.
std::optional<double> TypedNumber(QString typed) {
  if (Decimal() != u'.') {
    if (typed.contains(u'.')) return std::nullopt;
    typed.replace(Decimal(), u'.');
  }
  bool isNumber = false;
  const double value = QLocale::c().toDouble(typed.trimmed(), &isNumber);
  if (!isNumber) return std::nullopt;
  return value;
}

// Answers every dialog that comes up over the one under test while it
// lives, each message box as its OK would, keeping what they said.
class Answers {
 public:
  explicit Answers(QDialog& under) : loopLevel_(QThread::currentThread()->loopLevel()) {
    QObject::connect(&timer_, &QTimer::timeout, [this, &under] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || dialog == &under || QThread::currentThread()->loopLevel() <= loopLevel_) return;
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        said_ << box->text();
        dialog->done(QMessageBox::Ok);
        return;
      }
      said_ << QStringLiteral("a dialog: ") + dialog->windowTitle();
      dialog->done(QDialog::Rejected);
    });
    timer_.start(5);
  }

  // What was said since this was last asked.
  QStringList Said() { return std::exchange(said_, {}); }

 private:
  int loopLevel_;
  QTimer timer_;
  QStringList said_;
};

struct Typed {
  QString text;
  // Whether the box can take it at all: what it cannot take must be
  // refused, what it can may be taken.
  bool takeable;
};

// How many decimals the box shows.
int ShownDecimals(const QString& shown) {
  const qsizetype point = shown.indexOf(Decimal());
  return point < 0 ? 0 : static_cast<int>(shown.size() - point - 1);
}

// Written as the user types it, with the program's decimal separator.
QString AsTyped(QString text) { return text.replace(u'.', Decimal()); }

using Takes = std::function<bool(double)>;

Takes Within(double low, double high) {
  return [low, high](double value) { return value >= low && value <= high; };
}

// Numbers across every range a box may have, written in each way a user
// writes them, among them a common width, 0.35, as 35E-2; each
// taken where the box takes it.
std::vector<Typed> Magnitudes(const Takes& takes, int decimals) {
  const QString thirds = QStringLiteral("0.") + QString(decimals + 1, u'3');
  std::vector<Typed> typings;
  for (const QString& text :
       {QStringLiteral("0.000000000000000001"), QStringLiteral("0.0000001"), QStringLiteral("0"), QStringLiteral("-0"),
        QStringLiteral("1000000000000"), QStringLiteral("10000000000000"), QStringLiteral("1e3"), QStringLiteral("35E-2"),
        QStringLiteral("+1"), QStringLiteral(" 1"), QStringLiteral("1 "), thirds,
        QStringLiteral("0.") + QString(decimals + 10, u'3')}) {
    const QString typed = AsTyped(text);
    const std::optional<double> value = TypedNumber(typed);
    typings.push_back({typed, value.has_value() && takes(*value)});
  }
  return typings;
}

// The ends of the box's range, and a last shown digit past each.
std::vector<Typed> Limits(double low, double high, int decimals) {
  const double step = std::pow(10.0, -decimals);
  return {{AsTyped(QString::number(low, 'f', decimals)), true},
          {AsTyped(QString::number(high, 'f', decimals)), true},
          {AsTyped(QString::number(low - step, 'f', decimals)), false},
          {AsTyped(QString::number(high + step, 'f', decimals)), false}};
}

template <typename Appended>
std::vector<Typed> Joined(std::vector<Typed> typings, const Appended& more) {
  typings.insert(typings.end(), more.begin(), more.end());
  return typings;
}

// What the box is asked to take, by what it is.
std::vector<Typed> Typings(QWidget& box) {
  const QString longerThanInt = QStringLiteral("9999999999999");
  const QString letters = QStringLiteral("abc");
  if (auto* whole = dynamic_cast<WholeNumberBox*>(&box)) {
    std::vector<Typed> typings = {{QString::number(whole->High()), true},
                                  {QString::number(whole->Low()), true},
                                  {QString::number(qint64{whole->High()} + 1), false},
                                  {QString::number(qint64{whole->Low()} - 1), false},
                                  {QStringLiteral("+") + QString::number(whole->High()), true},
                                  {AsTyped(QStringLiteral("1.5")), false},
                                  {longerThanInt, false},
                                  {letters, false}};
    // Whatever is no whole number in the range is refused.
    for (const Typed& typed : Magnitudes(Within(whole->Low(), whole->High()), 0)) {
      const std::optional<double> value = TypedNumber(typed.text);
      typings.push_back({typed.text, typed.takeable && *value == std::trunc(*value) && !typed.text.contains(u'e') &&
                                         !typed.text.contains(u'E') && !typed.text.contains(Decimal())});
    }
    return typings;
  }
  if (auto* real = dynamic_cast<RealNumberBox*>(&box)) {
    const int decimals = ShownDecimals(real->text());
    return Joined(Joined(Limits(real->Low(), real->High(), decimals),
                         Magnitudes(Within(real->Low(), real->High()), decimals)),
                  std::vector<Typed>{{longerThanInt, longerThanInt.toDouble() <= real->High()}, {letters, false}});
  }
  const QString fine = AsTyped(QStringLiteral("0.12345678901"));
  if (auto* spin = qobject_cast<QSpinBox*>(&box)) {
    return {{QString::number(qint64{spin->maximum()} + 1), false}, {longerThanInt, false}, {letters, false}};
  }
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(&box)) {
    return {{QString::number(spin->maximum() * 10, 'f', 0), false},
            {fine, true},
            {longerThanInt, longerThanInt.toDouble() <= spin->maximum()},
            {letters, false}};
  }
  const double unbounded = std::numeric_limits<double>::infinity();
  const std::optional<NumberFloor> floor = FloorOf(static_cast<QLineEdit&>(box));
  if (!floor) {
    return Joined(Magnitudes(Within(-unbounded, unbounded), ShownDecimals(TextOf(box))),
                  std::vector<Typed>{{QStringLiteral("1e999"), false}, {longerThanInt, true}, {letters, false}});
  }
  // A box with a floor also gets what lies just under it and a negative
  // number with an exponent.
  const Takes aboveFloor = [least = floor->least, taken = floor->leastTaken](double value) {
    return taken ? value >= least : value > least;
  };
  return Joined(Magnitudes(aboveFloor, ShownDecimals(TextOf(box))),
                std::vector<Typed>{{QStringLiteral("1e999"), false},
                                   {longerThanInt, true},
                                   {letters, false},
                                   {QStringLiteral("-2"), aboveFloor(-2.0)},
                                   {AsTyped(QStringLiteral("-5e-7")), aboveFloor(-5e-7)}});
}

// What the box holds in full, as the dialog showed it from its data.
std::optional<double> HeldValue(QWidget& box) {
  if (auto* whole = dynamic_cast<WholeNumberBox*>(&box)) return whole->value();
  double value = 0.0;
  if (auto* real = dynamic_cast<RealNumberBox*>(&box)) return real->Read(value) ? std::optional(value) : std::nullopt;
  if (auto* edit = qobject_cast<QLineEdit*>(&box); edit != nullptr && ReadRealBox(edit->text().trimmed().toStdString(), value)) {
    return value;
  }
  return std::nullopt;
}

// A dialog shown from fresh data, and shown again from the data the last
// show handed back, which it shows as it holds it.
struct Opener {
  std::function<int()> show;
  std::function<int()> again;
  // What the user does first, where the boxes are off as the dialog opens.
  std::function<void(QDialog&)> ready;
};

template <typename Data>
Opener Held(std::function<std::unique_ptr<Data>()> make) {
  auto held = std::make_shared<std::unique_ptr<Data>>();
  return {[held, make] {
            *held = make();
            return ShowModalDialog(**held, nullptr);
          },
          [held] { return ShowModalDialog(**held, nullptr); },
          {}};
}

struct Outcome {
  // A box the dialog keeps off in the state it opens in is passed over:
  // the user cannot type there.
  bool off = false;
  QString name;
  QString shown;
  QString kept;
  QStringList said;
  bool stayedOpen = false;
  bool takingButtonOn = false;
  // What the dialog handed the program, shown again, where it closed
  // taking what was typed, and the text it shows it in.
  std::optional<double> handedBack;
  QString shownBack;
};

// The digits a number is written with, less the zeros before and after
// them: 0.35 has two, 0.3499999999999999 sixteen, 1.0000 one.
qsizetype SignificantDigits(const QString& text) {
  QString digits;
  for (QChar ch : text.section(QRegularExpression(QStringLiteral("[eE]")), 0, 0))
    if (ch.isDigit()) digits += ch;
  while (digits.startsWith(u'0')) digits.remove(0, 1);
  while (digits.endsWith(u'0')) digits.chop(1);
  return digits.size();
}

// Opens the dialog and types into its box of that place among its number
// boxes each of the typings from the first given on, pressing the button
// that takes the boxes after each, as the user does, while the dialog stays
// open: what it refuses leaves it open for the next.
std::vector<Outcome> TypeAndTake(const Opener& opener, std::size_t place, const std::vector<Typed>& typings,
                                 std::size_t first) {
  std::vector<Outcome> outcomes;
  ModalCloser closer([&](QDialog& dialog) {
    // A page that refuses to be left while it holds what it cannot take
    // says so as the pages are walked.
    Answers answers(dialog);
    if (opener.ready) opener.ready(dialog);
    ShowEveryPage(dialog);
    for (std::size_t next = first; next < typings.size() && dialog.isVisible(); ++next) {
      QWidget& box = Reach(dialog, place);
      answers.Said();
      Outcome& outcome = outcomes.emplace_back();
      outcome.name = box.objectName();
      outcome.off = !box.isEnabled();
      if (outcome.off) continue;
      box.setFocus();
      SelectAll(box);
      QTest::keyClicks(&box, typings[next].text);
      outcome.shown = TextOf(box);
      // Typing that the box refused as it went is not pressed on.
      if (outcome.shown != typings[next].text) continue;
      QPushButton* taking = TakingButton(dialog);
      outcome.takingButtonOn = taking != nullptr;
      if (taking == nullptr) continue;
      // The focus leaves the box for the button, as a click or the
      // button's key takes it there, whether or not the window is active.
      QFocusEvent leaving(QEvent::FocusOut, Qt::MouseFocusReason);
      QApplication::sendEvent(&box, &leaving);
      taking->click();
      outcome.said = answers.Said();
      outcome.kept = TextOf(box);
      if (outcome.said.isEmpty() && dialog.isVisible() && IsApply(dialog, *taking)) LeaveAfterApply(dialog, next);
      outcome.stayedOpen = dialog.isVisible();
    }
    return EndCode(dialog);
  });
  opener.show();
  if (outcomes.empty() || outcomes.back().stayedOpen || !outcomes.back().said.isEmpty() || outcomes.back().off) {
    return outcomes;
  }
  Outcome& taken = outcomes.back();
  ModalCloser reader([&](QDialog& dialog) {
    if (opener.ready) opener.ready(dialog);
    if (NumberBoxes(dialog).boxes.size() > place) {
      QWidget& box = Reach(dialog, place);
      taken.handedBack = HeldValue(box);
      taken.shownBack = TextOf(box);
    }
    return int(QDialog::Rejected);
  });
  opener.again();
  return outcomes;
}

// The typings of each number box of the dialog, those it must refuse
// first, and the boxes that hold numbers without being marked as number
// boxes.
std::vector<std::vector<Typed>> BoxTypings(const Opener& opener, QStringList& unmarked) {
  std::vector<std::vector<Typed>> typings;
  ModalCloser closer([&](QDialog& dialog) {
    Answers answers(dialog);
    if (opener.ready) opener.ready(dialog);
    const Found found = NumberBoxes(dialog);
    for (QWidget* box : found.boxes) {
      std::vector<Typed>& forBox = typings.emplace_back(Typings(*box));
      std::stable_partition(forBox.begin(), forBox.end(), [](const Typed& typed) { return !typed.takeable; });
    }
    unmarked = found.unmarked;
    return int(QDialog::Rejected);
  });
  opener.show();
  return typings;
}

// The dialogs a command runs are shown as the program shows them.
class ShowingDialogs : public ModalDialogRunner {
 public:
  ShowingDialogs() { SetModalDialogRunner(this); }
  ~ShowingDialogs() override { SetModalDialogRunner(nullptr); }
  ShowingDialogs(const ShowingDialogs&) = delete;
  ShowingDialogs& operator=(const ShowingDialogs&) = delete;

  int Run(CModalDialog& dialog) override { return ShowModalDialog(dialog, nullptr); }
};

// A drawing with something of each kind the dialogs list, and the data
// each dialog type opens with.
class EveryNumberBoxTest : public ::testing::Test {
 protected:
  EveryNumberBoxTest() {
    GuiApplication();
    // The program's fonts and patterns.
    GetProgramSettings().search_path = KovraSourceDir() + "/Fonts;" + KovraSourceDir() + "/Support";
    graph_.InitDefaults();
    graph_.FindOrCreateLayer("Walls");
    graph_.FindOrCreateTextStyle("Notes");
    graph_.GetBlockList().AddNew()->SetName("DOOR");
    AddLoadedBmpDef(images_, "site", temp_.path() + "site.bmp");
    room_.SetTag("ROOM");
    room_.SetPrompt("Room");
    definitions_.Add(&room_);
    roomValue_.SetTag("ROOM");
    roomValue_.SetText("B");
    attributes_.push_back(&roomValue_);
    style_.SetName("Plans");
  }

  template <typename Data>
  static Opener Opens(std::function<void(Data&)> fill = {}) {
    return Held<Data>([fill] {
      auto data = std::make_unique<Data>();
      if (fill) fill(*data);
      return data;
    });
  }

  std::map<std::type_index, Opener> Openers() {
    std::map<std::type_index, Opener> openers;
    const auto add = [&openers](const std::type_info& type, Opener open) {
      openers.emplace(type, std::move(open));
    };
    FcGraph* graph = &graph_;
    add(typeid(CAboutDlg), Opens<CAboutDlg>());
    add(typeid(CAttDefDlg), Opens<CAttDefDlg>([graph](CAttDefDlg& data) {
          data.m_pGraph = graph;
          data.m_strTag = "ROOM";
        }));
    add(typeid(CAttEdtDlg), Opens<CAttEdtDlg>([graph](CAttEdtDlg& data) {
          data.m_pStyleList = &graph->GetTextStyleList();
          data.m_pStyle = graph->GetTextStyleList().GetAt(0);
          data.m_strTag = "ROOM";
        }));
    add(typeid(CAttExtDlg), Opens<CAttExtDlg>());
    add(typeid(CAttributeEditDlg), Opens<CAttributeEditDlg>([this](CAttributeEditDlg& data) {
          data.m_pAttributes = &attributes_;
          data.m_pAttributeDefs = &definitions_;
          data.m_strBlockName = "DOOR";
        }));
    add(typeid(CBlkDefDlg), Opens<CBlkDefDlg>([graph](CBlkDefDlg& data) {
          data.m_pGraph = graph;
          data.m_ptBase = {3.0, 4.0};
        }));
    add(typeid(CColorSelDlg), Opens<CColorSelDlg>());
    add(typeid(CDimPropDlg), Opens<CDimPropDlg>([graph](CDimPropDlg& data) { data.m_pGraph = graph; }));
    add(typeid(CDimStyleDlg), Held<CDimStyleDlg>([this] {
          auto data = std::make_unique<CDimStyleDlg>(style_);
          data->m_pGraph = &graph_;
          return data;
        }));
    add(typeid(CDimStyleMngDlg), Opens<CDimStyleMngDlg>([](CDimStyleMngDlg& data) {
          data.m_names = {"ISO-25"};
          data.m_strSelected = "ISO-25";
        }));
    add(typeid(CDraftSetDlg), Opens<CDraftSetDlg>([graph](CDraftSetDlg& data) { data.m_pGraph = graph; }));
    add(typeid(CEntPropDlg), Opens<CEntPropDlg>([graph](CEntPropDlg& data) {
          data.m_pGraph = graph;
          data.m_strLayer = "Walls";
          data.m_dLtScale = 1.0;
        }));
    add(typeid(CExportDlg), Opens<CExportDlg>([](CExportDlg& data) {
          data.m_strFileName = "/out/plan.dwg";
          data.m_bFirstShow = true;
        }));
    add(typeid(CHatchDlg), Opens<CHatchDlg>([](CHatchDlg& data) { data.m_nEditMode = 1; }));
    add(typeid(CImgAdjustDlg), Opens<CImgAdjustDlg>([](CImgAdjustDlg& data) {
          ASSERT_TRUE(data.m_dibOriginal.CreateBlank(24, 4, 2));
        }));
    add(typeid(CImgAttachDlg), Held<CImgAttachDlg>([] { return std::make_unique<CImgAttachDlg>(NewImageTyped()); }));
    add(typeid(CImgDetailDlg), Opens<CImgDetailDlg>([this](CImgDetailDlg& data) {
          data.m_strName = "site";
          data.m_strFoundPath = temp_.path() + "site.bmp";
        }));
    add(typeid(CImgMngDlg), Opens<CImgMngDlg>([this](CImgMngDlg& data) { data.m_pImageDict = &images_; }));
    Opener penWidths = Opens<CPenWidthDlg>();
    // The width box is on once a colour is chosen.
    penWidths.ready = [](QDialog& dialog) {
      dialog.findChild<QTreeWidget*>(QStringLiteral("widths"))->topLevelItem(0)->setSelected(true);
    };
    add(typeid(CPenWidthDlg), penWidths);
    add(typeid(CPreviewDlg), Opens<CPreviewDlg>([graph](CPreviewDlg& data) {
          data.m_pGraph = graph;
          data.m_ptWindow[1] = {100, 50};
        }));
    add(typeid(CPrintDlg), Opens<CPrintDlg>([](CPrintDlg& data) {
          data.m_ptDisplay[1] = {400, 300};
          data.m_bFirstShow = true;
          data.m_bScaleFit = false;
        }));
    add(typeid(COpenDwgDlg), Opens<COpenDwgDlg>());
    add(typeid(CInputStrDlg), Opens<CInputStrDlg>([](CInputStrDlg& data) { data.m_strText = "B"; }));
    add(typeid(CInputTextDlg), Opens<CInputTextDlg>([graph](CInputTextDlg& data) {
          data.m_pGraph = graph;
          data.m_pStyleList = &graph->GetTextStyleList();
          data.m_pTextStyle = graph->GetTextStyleList().GetAt(0);
          data.m_strText = "HELLO";
          data.m_dHeight = 2.5;
          data.m_dWidthFactor = 1.0;
        }));
    add(typeid(CInquireDlg), Opens<CInquireDlg>());
    add(typeid(CInsertBlkDlg), Opens<CInsertBlkDlg>([graph](CInsertBlkDlg& data) {
          data.m_pGraph = graph;
          data.m_strName = "DOOR";
        }));
    add(typeid(CLayerSetDlg), Opens<CLayerSetDlg>([graph](CLayerSetDlg& data) { data.m_pGraph = graph; }));
    // The scales as the drawing takes them, shown again from the drawing.
    const auto linetypes = [graph] {
      CLineTypeDlg data;
      data.m_pGraph = graph;
      data.Load();
      const int code = ShowModalDialog(data, nullptr);
      if (code == CModalDialog::kOk) data.Apply();
      return code;
    };
    add(typeid(CLineTypeDlg), Opener{linetypes, linetypes, {}});
    add(typeid(CMTextDlg), Opens<CMTextDlg>([graph](CMTextDlg& data) {
          data.m_pGraph = graph;
          data.m_strText = "ONE";
          data.m_dHeight = 2.5;
        }));
    add(typeid(CNewDimStyleDlg), Opens<CNewDimStyleDlg>());
    add(typeid(COptionDlg), Held<COptionDlg>([] {
          auto data = std::make_unique<COptionDlg>(ProgramSettings{});
          data->m_bAutoSave = true;
          return data;
        }));
    add(typeid(CPTypeDlg), Opens<CPTypeDlg>());
    add(typeid(CPurgeDlg), Held<CPurgeDlg>([this] { return std::make_unique<CPurgeDlg>(graph_, "Purge tables", 0); }));
    add(typeid(CQuestionDlg), Opens<CQuestionDlg>());
    add(typeid(CSaveDWGDlg), Opens<CSaveDWGDlg>());
    add(typeid(CSelectBlkDlg), Opens<CSelectBlkDlg>([graph](CSelectBlkDlg& data) { data.m_pGraph = graph; }));
    add(typeid(CAddConditionDlg), Opens<CAddConditionDlg>([this](CAddConditionDlg& data) {
          data.m_pFilter = &filter_;
          data.m_strFrameText = "Select object types";
        }));
    add(typeid(CSelectConditionDlg),
        Opens<CSelectConditionDlg>([this](CSelectConditionDlg& data) { data.m_pFilter = &filter_; }));
    // As the style command runs it, so that what it hands back is what the
    // drawing's style took, however the dialog was left.
    const auto textStyles = [graph] { return EditTextStyles(*graph, "Notes", false) ? 1 : 0; };
    add(typeid(CTextStyleDlg), Opener{textStyles, textStyles, {}});
    add(typeid(CTolConDlg), Opens<CTolConDlg>());
    add(typeid(CTolEdtDlg), Opens<CTolEdtDlg>());
    add(typeid(CTolSymDlg), Opens<CTolSymDlg>());
    add(typeid(CUnitsDlg), Opens<CUnitsDlg>([graph](CUnitsDlg& data) { data.m_pGraph = graph; }));
    return openers;
  }

  // Types each wanted typing into each number box of every dialog type
  // the program shows.
  void TypeIntoEveryBox(const std::function<bool(const Typed&)>& wanted) {
    const auto openers = Openers();
    for (const std::type_info* type : ShownDialogTypes()) {
      const auto opener = openers.find(std::type_index(*type));
      if (opener == openers.end()) {
        ADD_FAILURE() << "no data to open the dialog " << type->name() << " with";
        continue;
      }
      QStringList unmarked;
      std::vector<std::vector<Typed>> boxes = BoxTypings(opener->second, unmarked);
      EXPECT_TRUE(unmarked.isEmpty()) << type->name() << " holds numbers in boxes of its own: "
                                      << unmarked.join(", ").toStdString();
      for (std::size_t place = 0; place < boxes.size(); ++place) {
        std::vector<Typed>& typings = boxes[place];
        std::erase_if(typings, [&](const Typed& typed) { return !wanted(typed); });
        for (std::size_t next = 0; next < typings.size();) {
          const std::vector<Outcome> outcomes = TypeAndTake(opener->second, place, typings, next);
          ASSERT_FALSE(outcomes.empty()) << type->name() << " box " << place;
          for (const Outcome& outcome : outcomes) {
            const Typed& typed = typings[next++];
            SCOPED_TRACE(std::string(type->name()) + " box " + std::to_string(place) + " " +
                         outcome.name.toStdString() + " typed \"" + typed.text.toStdString() + "\"");
            Check(outcome, typed);
          }
        }
      }
    }
  }

  static void Check(const Outcome& outcome, const Typed& typed) {
    if (outcome.off) return;
    if (outcome.shown != typed.text) {
      ADD_FAILURE() << "shown as \"" << outcome.shown.toStdString() << "\" as it was typed";
      return;
    }
    EXPECT_TRUE(outcome.takingButtonOn) << "no button that takes the boxes is on after an edit";
    if (!outcome.said.isEmpty()) {
      EXPECT_TRUE(outcome.stayedOpen) << "refused, yet closed: " << outcome.said.join(" / ").toStdString();
      EXPECT_EQ(outcome.kept.toStdString(), typed.text.toStdString())
          << "refused, and no longer as typed: " << outcome.said.join(" / ").toStdString();
      return;
    }
    EXPECT_TRUE(typed.takeable) << "taken without a word";
    const std::optional<double> value = TypedNumber(typed.text);
    if (!outcome.handedBack.has_value() || !value.has_value()) return;
    // A value the dialog turns into another unit and back may move in its
    // last bits, never by a digit the user typed.
    EXPECT_LE(std::abs(*outcome.handedBack - *value), 1e-12 * std::abs(*value))
        << "taken as " << *outcome.handedBack << " where " << *value << " was typed";
    // Nor is it shown with more digits than were typed, as a width of 0.35
    // millimetres once came back as 0.3499999999999999.
    EXPECT_LE(SignificantDigits(outcome.shownBack), SignificantDigits(typed.text))
        << "shown again as " << outcome.shownBack.toStdString();
  }

  ProgramSettingsGuard keep_;
  DialogSettingsScope settings_;
  PrinterScope printer_;
  TempDir temp_;
  FcGraph graph_;
  FcDictionary images_;
  FcAttributeDef room_;
  FcEntitySets definitions_{4};
  FcAttribute roomValue_;
  std::vector<FcAttribute*> attributes_;
  FcDimStyle style_;
  FcEntSelectFilter filter_;
  ShowingDialogs showing_;
};

TEST_F(EveryNumberBoxTest, TakesWhatIsTypedWholeOrRefusesItOnOk) {
  TypeIntoEveryBox([](const Typed&) { return true; });
}

// With a decimal comma, as a German desktop gives the program, every
// number with decimals is taken in full or refused as typed, as it is with
// a point.
TEST_F(EveryNumberBoxTest, TakesADecimalCommaWholeOrRefusesIt) {
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  {
    SeparatorsGuard comma({',', ';'});
    TypeIntoEveryBox([](const Typed& typed) { return typed.text.contains(u','); });
  }
  std::setlocale(LC_ALL, locale.c_str());
}

}  // namespace
