/*
 * Checks that an edit on the dimension style sheet reaches its sample picture at once. The
 * sample's painter is swapped for a recorder that stores the variables it is given in one shared
 * variable, so a test can compare what was painted with what the sheet holds. A fixture builds a
 * drawing, the sheet's data and the sheet, and hands out one page at a time. A table of edits runs
 * through the pages, and a last test checks that a new overall scale rebuilds the sample's
 * geometry.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <functional>
#include <optional>

#include "commands/dialogs/dim_style_dlg.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "dialogs/dim_page_controls.h"
#include "dialogs/dim_style_sample.h"
#include "dialogs/dim_style_sheet.h"
#include "display/dim_style_preview.h"
#include "entities/shapes/line.h"
#include "files/object_registrations.h"
#include "tests/support/dialog_widgets.h"
#include "tests/support/find_child.h"
#include "tests/support/gui_application.h"

namespace {

// The variables the sample last painted with.
FcDimVars painted;

// Draws nothing; the picture does not matter here, only the variables passed for it.
void RecordPaint(QPainter&, FcGraph&, const FcDimVars& vars, int, int) { painted = vars; }

// The sample paints through the recorder while it lives.
class RecordedSample {
 public:
  // Setting a painter returns the one it replaces. It is kept and put back by the destructor, so
  // later tests in the same program paint as usual.
  RecordedSample() : previous_(SetDimSamplePainter(RecordPaint)) {}
  ~RecordedSample() { SetDimSamplePainter(previous_); }
  // A copy would put the old painter back when it is destroyed, while the first recorder is still
  // in use.
  RecordedSample(const RecordedSample&) = delete;
  RecordedSample& operator=(const RecordedSample&) = delete;

 private:
  DimSamplePainter previous_;
};

// A sheet on the current style of a drawing whose sample part is built,
// as the manager leaves it; alternate units and deviation tolerances are
// on, so that every control of their pages can be used.
struct SheetFixture {
  SheetFixture() {
    // The order matters from here on: factories first, then the sample part at scale 1, then the
    // switches on the current style, and only then the data and the sheet made from it.
    RegisterObjectFactories();
    BuildDimStylePreview(1.0, graph);
    FcDimStyle& style = *graph.GetCurrentDimStyle();
    style.dimalt = 1;
    style.dimtol = 1;
    data.emplace(style);
    sheet.emplace(*data, nullptr);
    sample = Child<QWidget>(*sheet, "sample");
    // The sheet is not shown, so the sample is given a size of its own to be painted at.
    sample->resize(240, 160);
  }
  ~SheetFixture() {
    // Members are destroyed only after this body has run. The sheet is therefore ended by hand, so
    // that its sample is gone before the part it draws is cleared.
    sheet.reset();
    ClearDimStylePreview(graph);
  }

  // Returns the page and not the sheet, because names such as "scale", "prefix" and "unitFormat"
  // occur on more than one page. A search from here stays within the right one.
  QWidget& ShowPage(int index) {
    auto* tabs = sheet->findChild<QTabWidget*>();
    tabs->setCurrentIndex(index);
    return *tabs->currentWidget();
  }

  // The order of these members is needed: they are destroyed from the bottom up, so the sheet goes
  // before its data and the data before the drawing.
  FcGraph graph;
  std::optional<CDimStyleDlg> data;
  std::optional<DimStyleSheet> sheet;
  // Belongs to the sheet and is valid only as long as the sheet exists.
  QWidget* sample = nullptr;
};

void TypeOnPage(QWidget& page, const char* name, const char* text) { Type(Child<QLineEdit>(page, name), text); }

void ChooseOnPage(QWidget& page, const char* name, int index) { Choose(Child<QComboBox>(page, name), index); }

void ChooseText(QWidget& page, const char* name, const char* text) {
  // findText gives -1 for a text that is not in the list, so the texts in the table must match the
  // entries as shown.
  ChooseOnPage(page, name, Child<QComboBox>(page, name)->findText(QString::fromUtf8(text)));
}

// The common base class lets one helper serve check boxes and radio buttons alike.
void Click(QWidget& page, const char* name) { Child<QAbstractButton>(page, name)->click(); }

// The number is the button's id within its group, not its place on the page.
void ClickRadio(QWidget& page, const char* group, int id) { Child<QButtonGroup>(page, group)->button(id)->click(); }

void ClickZero(QWidget& page, const char* group, const char* name) {
  Child<QCheckBox>(*Child<DimZeroBoxes>(page, group), name)->click();
}

// One edit to try: a label for failure messages, the index of the page to open, and the step
// itself, which is given that page's widget.
struct ControlCase {
  const char* what;
  int page;
  std::function<void(QWidget& page)> change;
};

// A change of any kind of control on any page reaches the sheet at once:
// the very next paint of the sample, with no event handled in between,
// shows the variables the page wrote.
TEST(DimStyleSheetChangesTest, EveryControlOfEveryPageRedrawsTheSample) {
  GuiApplication();
  const RecordedSample recorder;
  const ControlCase cases[] = {
      {"dimension line colour", CDimStyleDlg::kLinesPage, [](QWidget& p) { ChooseText(p, "dimLineColor", "Red"); }},
      {"first arrow", CDimStyleDlg::kLinesPage, [](QWidget& p) { ChooseText(p, "firstArrow", "Dot"); }},
      {"arrow size", CDimStyleDlg::kLinesPage, [](QWidget& p) { TypeOnPage(p, "arrowSize", "0.5"); }},
      {"extension line 1", CDimStyleDlg::kLinesPage, [](QWidget& p) { Click(p, "suppressExtLine1"); }},
      {"centre mark type", CDimStyleDlg::kLinesPage, [](QWidget& p) { ChooseOnPage(p, "centerType", 1); }},
      {"text colour", CDimStyleDlg::kTextPage, [](QWidget& p) { ChooseText(p, "textColor", "Red"); }},
      {"text height", CDimStyleDlg::kTextPage, [](QWidget& p) { TypeOnPage(p, "textHeight", "3.5"); }},
      {"text frame", CDimStyleDlg::kTextPage, [](QWidget& p) { Click(p, "frame"); }},
      {"vertical placement", CDimStyleDlg::kTextPage, [](QWidget& p) { ChooseOnPage(p, "vertical", 2); }},
      {"text alignment", CDimStyleDlg::kTextPage, [](QWidget& p) { Click(p, "alignHorizontal"); }},
      {"fit option", CDimStyleDlg::kFitPage, [](QWidget& p) { ClickRadio(p, "fit", 2); }},
      {"text movement", CDimStyleDlg::kFitPage, [](QWidget& p) { ClickRadio(p, "movement", 2); }},
      {"force line inside", CDimStyleDlg::kFitPage, [](QWidget& p) { Click(p, "forceLineInside"); }},
      {"overall scale", CDimStyleDlg::kFitPage, [](QWidget& p) { TypeOnPage(p, "scale", "2"); }},
      {"unit format", CDimStyleDlg::kUnitsPage, [](QWidget& p) { ChooseOnPage(p, "unitFormat", kDimArchitectural); }},
      {"precision", CDimStyleDlg::kUnitsPage, [](QWidget& p) { ChooseOnPage(p, "precision", 6); }},
      {"suffix", CDimStyleDlg::kUnitsPage, [](QWidget& p) { TypeOnPage(p, "suffix", "mm"); }},
      {"trailing zeros", CDimStyleDlg::kUnitsPage, [](QWidget& p) { ClickZero(p, "zeros", "trailing"); }},
      {"angle format", CDimStyleDlg::kUnitsPage, [](QWidget& p) { ChooseOnPage(p, "angleFormat", 2); }},
      {"alternate units off", CDimStyleDlg::kAltUnitsPage, [](QWidget& p) { Click(p, "enabled"); }},
      {"alternate position", CDimStyleDlg::kAltUnitsPage, [](QWidget& p) { ClickRadio(p, "position", 1); }},
      {"alternate prefix", CDimStyleDlg::kAltUnitsPage, [](QWidget& p) { TypeOnPage(p, "prefix", "~"); }},
      {"alternate scale", CDimStyleDlg::kAltUnitsPage, [](QWidget& p) { TypeOnPage(p, "scale", "10"); }},
      {"tolerance method", CDimStyleDlg::kTolPage, [](QWidget& p) { ChooseOnPage(p, "method", 3); }},
      {"upper value", CDimStyleDlg::kTolPage, [](QWidget& p) { TypeOnPage(p, "upper", "0.3"); }},
      {"justification", CDimStyleDlg::kTolPage, [](QWidget& p) { ChooseOnPage(p, "justification", 0); }},
      {"alternate leading zeros", CDimStyleDlg::kTolPage, [](QWidget& p) { ClickZero(p, "altZeros", "leading"); }},
  };
  for (const ControlCase& each : cases) {
    SCOPED_TRACE(each.what);
    // A new drawing and sheet for each case, so that an earlier edit cannot hide or cause a
    // difference in a later one.
    SheetFixture fixture;
    QWidget& page = fixture.ShowPage(each.page);
    // grab() paints the widget before it returns, with no event loop needed. This first picture
    // records the starting state.
    fixture.sample->grab();
    const FcDimVars before = painted;
    // Stops here if the sample did not start from the sheet's variables, since the comparisons
    // after the edit would then prove nothing.
    ASSERT_TRUE(before == fixture.data->m_vars);
    each.change(page);
    fixture.sample->grab();
    // Both checks are needed. The first shows that the edit changed something, so a case must
    // choose a value other than the starting one; the second shows that the sample got exactly
    // what the sheet now holds.
    EXPECT_FALSE(painted == before);
    EXPECT_TRUE(painted == fixture.data->m_vars);
  }
}

// A new overall scale on the Adjust page builds the drawing's sample part
// anew at that scale as it is reported, before anything is painted.
TEST(DimStyleSheetChangesTest, NewOverallScaleRebuildsTheSamplePart) {
  GuiApplication();
  const RecordedSample recorder;
  SheetFixture fixture;
  QWidget& page = fixture.ShowPage(CDimStyleDlg::kFitPage);
  // Fetches the part and its first object anew on every call, since a rebuild may replace both; a
  // kept pointer could be left dangling.
  const auto firstLineTop = [&] {
    const auto* line = dynamic_cast<const FcLine*>(fixture.graph.GetDimStylePreview()->GetAt(0));
    return line != nullptr ? line->GetEndPoint().y : 0.0;
  };
  const double top = firstLineTop();
  // The minus is dropped, so the scale becomes 50. The part was first built at scale 1, so the
  // line's end has to lie 50 times as high. Nothing is grabbed in this test, so painting cannot be
  // what caused the rebuild.
  TypeOnPage(page, "scale", "-50");
  EXPECT_EQ(fixture.data->m_vars.dimscale, 50.0);
  EXPECT_NEAR(firstLineTop(), 50.0 * top, 1e-9);
}

}  // namespace
