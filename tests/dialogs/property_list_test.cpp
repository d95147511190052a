/*
 * Exercises CPropertyList, a two-column grid that edits a row's value in place with an editor
 * chosen by the row's kind. Tests add rows, call Show, select a row and then work the editor child
 * widgets found by object name, or send mouse events to the viewport. Results are read back from
 * Rows(), from the callback set with SetQuestion, or from the one set with OnEditorClosed.
 * Choosers opened by the browse button block, so a ModalCloser answers them.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/color_swatches.h"
#include "dialogs/property_list.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "tests/support/temp_dir.h"

namespace {

// A shown grid, wide enough that its splitter sits at 150.
class PropertyListTest : public ::testing::Test {
 protected:
  PropertyListTest() : grid_(nullptr) { grid_.resize(300, 240); }

  // The assertion leaves just this helper when it fails; the calling test goes on.
  void Show() {
    grid_.SetSplitter(150);
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
  }

  // What a dialog does to open the editor of a row that may be selected
  // already.
  void Open(int row) {
    // Selecting the row that is already current signals no change, so the handler is called
    // directly to open the editor in that case too.
    grid_.setCurrentRow(row);
    grid_.OnSelChange();
  }

  // Gives nullptr when the grid has no such child.
  template <typename Widget>
  Widget* Child(const char* name) {
    return grid_.findChild<Widget*>(QString::fromLatin1(name));
  }

  // The names of the in-place editors that are showing.
  std::vector<std::string> Shown() {
    // The result follows the order of this name list, not the order of opening, so an integer row
    // gives propertyEdit before propertySpin.
    std::vector<std::string> shown;
    for (const char* name : {"propertyChoice", "propertyEdit", "propertySpin", "propertyBrowse"}) {
      if (auto* editor = Child<QWidget>(name); editor != nullptr && editor->isVisible()) shown.emplace_back(name);
    }
    return shown;
  }

  // A point in viewport coordinates at the row's vertical centre, fit for mouse events and for
  // pixels of a viewport grab.
  QPoint RowPoint(int row, int x) { return {x, grid_.visualItemRect(grid_.item(row)).center().y()}; }

  // Declared before grid_ because members are built in declaration order, and a widget needs the
  // application to exist.
  QApplication& application_ = GuiApplication();
  CPropertyList grid_;
};

TEST_F(PropertyListTest, EachKindOpensItsEditorOverTheValue) {
  // A choice value outside its options, such as "Other", comes up as the first option, "Show".
  // Kind 12 has no name here and still gets the browse button.
  const struct {
    int kind;
    const char* value;
    const char* options;
    std::vector<std::string> shown;
    const char* text;  // of the drop-down or the edit box
  } cases[] = {
      {kPropertyHeading, "", "", {}, ""},
      {kPropertyChoice, "Hide", "Show|Hide|", {"propertyChoice"}, "Hide"},
      {kPropertyChoice, "Other", "Show|Hide|", {"propertyChoice"}, "Show"},
      {kPropertyText, "B7", "", {"propertyEdit"}, "B7"},
      {kPropertyRgb, "RGB(255,0,0)", "", {"propertyBrowse"}, ""},
      {kPropertyReadOnly, "fixed", "", {}, ""},
      {kPropertyInteger, "3", "", {"propertyEdit", "propertySpin"}, "3"},
      {kPropertyFont, "Arial", "", {"propertyBrowse"}, ""},
      {kPropertyFile, "/a/b.gif", "", {"propertyBrowse"}, ""},
      {kPropertyAction, "", "", {"propertyBrowse"}, ""},
      {kPropertyColorIndex, "Red", "", {"propertyBrowse"}, ""},
      {kPropertyButton, "", "", {}, ""},
      {kPropertyRaised, "Value", "", {}, ""},
      {12, "", "", {"propertyBrowse"}, ""},
  };
  for (const auto& c : cases) {
    const int row = grid_.AddItem("Row", c.value, c.kind, c.options);
    // The number is held apart from the value text; 3 agrees with the integer row's text and lies
    // below the maximum of 9.
    grid_.Rows().Item(row).number = 3;
    grid_.Rows().Item(row).maximum = 9;
  }
  Show();
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    const auto& c = cases[row];
    grid_.setCurrentRow(row);
    EXPECT_EQ(Shown(), c.shown) << "kind " << c.kind;
    // Just the first editor is measured; for an integer row that is the edit box, not the spin
    // beside it.
    QWidget* editor = c.shown.empty() ? nullptr : Child<QWidget>(c.shown.front().c_str());
    if (editor == nullptr) continue;
    // Over the value: from the splitter to the right end of the row.
    const QRect rect = grid_.visualItemRect(grid_.item(row));
    EXPECT_GE(editor->geometry().left(), 150) << "kind " << c.kind;
    EXPECT_LE(editor->geometry().right(), rect.right()) << "kind " << c.kind;
    EXPECT_EQ(editor->geometry().top(), rect.top()) << "kind " << c.kind;
    if (auto* choice = qobject_cast<QComboBox*>(editor)) {
      EXPECT_EQ(choice->currentText().toStdString(), c.text);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      EXPECT_EQ(edit->text().toStdString(), c.text);
    }
  }
  // The drop-down holds the choices that end with a bar, and the "..."
  // button keeps to the right end.
  EXPECT_EQ(Child<QComboBox>("propertyChoice")->count(), 2);
  EXPECT_EQ(Child<QPushButton>("propertyBrowse")->width(), 20);
}

TEST_F(PropertyListTest, ADropDownStoresAChoiceAtOnce) {
  grid_.AddItem("Draw", "Show", kPropertyChoice, "Show|Hide|");
  grid_.AddItem("Modify", "Hide", kPropertyChoice, "Show|Hide|");
  Show();
  grid_.setCurrentRow(1);
  // Opening on the value offers no change.
  EXPECT_EQ(grid_.Rows().Item(1).value, "Hide");
  // Stored by the change itself, with no Enter and no move to another row.
  Child<QComboBox>("propertyChoice")->setCurrentIndex(0);
  EXPECT_EQ(grid_.Rows().Item(1).value, "Show");
  EXPECT_EQ(grid_.Rows().Item(0).value, "Show");
}

TEST_F(PropertyListTest, EnterStoresTheTypedTextAndEscOrAnotherRowDropsIt) {
  grid_.AddItem("ROOM[Room]", "B7", kPropertyText);
  grid_.AddItem("OWNER[Owner]", "KIM", kPropertyText);
  std::vector<int> closed;
  // Collects the key that closed each editor. Moving to another row closes none by key, so the
  // list ends with Escape and Return alone.
  grid_.OnEditorClosed([&](int key) { closed.push_back(key); });
  Show();
  Open(0);
  // The same edit box serves each text row: after the move to row 1 this pointer shows KIM, and C9
  // is gone.
  auto* edit = Child<QLineEdit>("propertyEdit");
  edit->setText(QStringLiteral("C9"));
  grid_.setCurrentRow(1);
  EXPECT_EQ(grid_.Rows().Item(0).value, "B7");
  EXPECT_EQ(edit->text(), QStringLiteral("KIM"));

  edit->setText(QStringLiteral("LEE"));
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(grid_.Rows().Item(1).value, "KIM");
  EXPECT_FALSE(edit->isVisible());

  // Row 1 is still current after Escape, so its editor is reopened through the handler.
  grid_.OnSelChange();
  edit->setText(QStringLiteral("LEE"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(grid_.Rows().Item(1).value, "LEE");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(closed, (std::vector<int>{Qt::Key_Escape, Qt::Key_Return}));
}

TEST_F(PropertyListTest, AnIntegerRowWrapsItsSpinAndPutsAWrongNumberBack) {
  const int row = grid_.AddItem("Count", "5", kPropertyInteger);
  CPropertyItem& item = grid_.Rows().Item(row);
  item.number = 5;
  item.minimum = 1;
  item.maximum = 5;
  Show();
  Open(row);
  auto* edit = Child<QLineEdit>("propertyEdit");
  // One step above the maximum of 5 wraps to the minimum of 1, and the step down from 1 wraps back
  // to 5. The step reaches item.value at once, without Enter.
  Child<QToolButton>("up")->click();
  EXPECT_EQ(item.value, "1");
  EXPECT_EQ(edit->text(), QStringLiteral("1"));
  Child<QToolButton>("down")->click();
  EXPECT_EQ(edit->text(), QStringLiteral("5"));

  edit->setText(QStringLiteral("9"));
  // The key counts as handled even though 9 is over the maximum: the number stays 5 and the box
  // shows 5 again.
  EXPECT_TRUE(grid_.OnKeyDown(Qt::Key_Return));
  EXPECT_EQ(item.number, 5);
  EXPECT_EQ(edit->text(), QStringLiteral("5"));

  grid_.OnSelChange();
  edit->setText(QStringLiteral("3"));
  EXPECT_TRUE(grid_.OnKeyDown(Qt::Key_Enter));
  EXPECT_EQ(item.number, 3);
  EXPECT_EQ(item.value, "3");
  // A key that the grid does not use itself is reported as unhandled.
  EXPECT_FALSE(grid_.OnKeyDown(Qt::Key_A));
}

TEST_F(PropertyListTest, TheSplitterDragsButStaysTenPixelsInside) {
  grid_.AddItem("Name", "Value", kPropertyText);
  grid_.AddItem("Apply", "", kPropertyButton);
  Show();
  QWidget* viewport = grid_.viewport();
  const struct {
    int to;
    int splitter;
  } drags[] = {{100, 100}, {2, 10}, {viewport->width() - 1, viewport->width() - 10}};
  for (const auto& drag : drags) {
    // Three pixels right of the splitter still takes hold of it. Each drag starts where the last
    // one left it, so the presses fall at 153, 103 and 13.
    const int from = grid_.Splitter() + 3;
    QTest::mousePress(viewport, Qt::LeftButton, {}, RowPoint(0, from));
    QTest::mouseMove(viewport, RowPoint(0, drag.to));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, RowPoint(0, drag.to));
    // The splitter lands on the pointer itself, without the 3 pixels of the grip: 100 gives 100. A
    // target of 2 is held at 10.
    EXPECT_EQ(grid_.Splitter(), drag.splitter) << drag.to;
  }
  // A press on a button row is no drag, wherever it is.
  const int before = grid_.Splitter();
  QTest::mousePress(viewport, Qt::LeftButton, {}, RowPoint(1, before));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, RowPoint(1, 40));
  EXPECT_EQ(grid_.Splitter(), before);
}

TEST_F(PropertyListTest, AButtonRowNotifiesOnlyWhenReleasedOverItself) {
  grid_.AddItem("Apply", "", kPropertyButton);
  grid_.AddItem("Name", "Value", kPropertyText);
  std::vector<int> notified;
  // The callback receives the row's item, a text and a number; a button row passes 1.
  grid_.Rows().SetQuestion([&](const CPropertyItem&, const std::string&, int number) {
    notified.push_back(number);
    return true;
  });
  Show();
  QWidget* viewport = grid_.viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, RowPoint(0, 40));
  // Pressed on the button but released on the row below, so nothing is sent.
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, RowPoint(1, 40));
  EXPECT_TRUE(notified.empty());
  QTest::mouseClick(viewport, Qt::LeftButton, {}, RowPoint(0, 200));
  EXPECT_EQ(notified, (std::vector<int>{1}));
}

TEST_F(PropertyListTest, DisablingTheGridHidesItsEditor) {
  grid_.AddItem("Name", "Value", kPropertyText);
  Show();
  Open(0);
  // Makes sure an editor is open first, or the empty list after disabling would prove nothing.
  ASSERT_EQ(Shown(), (std::vector<std::string>{"propertyEdit"}));
  grid_.setEnabled(false);
  EXPECT_TRUE(Shown().empty());
}

// The "..." button of each browsing kind: the chooser opens on the row's
// value, and what is chosen there becomes the value; the notifying kinds
// only tell the owner.
TEST_F(PropertyListTest, TheBrowseButtonOpensTheChooserOnTheValueAndTakesTheChoice) {
  TempDir temp;
  const std::string picture = temp.Write("pictures/logo.gif");
  // The name is appended without a slash, so path() has to end in one.
  const std::string folder = temp.path() + "pictures";
  struct Case {
    int kind;
    std::string value;
    // What the user does in the chooser; null for the kinds that open none.
    std::function<int(QDialog&)> look;
    std::string stored;
  };
  QColor shownColor;
  QString shownTitle, shownFolder;
  const Case cases[] = {
      {kPropertyRgb, "RGB(255,0,0)",
       [&](QDialog& dialog) {
         // A cast to a reference throws if another sort of dialog opened, so the test cannot go on
         // with the wrong one.
         auto& chooser = dynamic_cast<QColorDialog&>(dialog);
         shownColor = chooser.currentColor();
         chooser.setCurrentColor(QColor(0, 0, 255));
         return QDialog::Accepted;
       },
       "RGB(0,0,255)"},
      {kPropertyRgb, "RGB(255,0,0)", [](QDialog&) { return QDialog::Rejected; }, "RGB(255,0,0)"},
      {kPropertyFile, folder + "/old.gif",
       [&](QDialog& dialog) {
         auto& chooser = dynamic_cast<QFileDialog&>(dialog);
         shownTitle = chooser.windowTitle();
         shownFolder = chooser.directory().absolutePath();
         chooser.selectFile(QString::fromStdString(picture));
         return QDialog::Accepted;
       },
       picture},
      {kPropertyAction, "", nullptr, ""},
      {kPropertyColorIndex, "Red", nullptr, "Red"},
  };
  std::vector<int> notified;
  grid_.Rows().SetQuestion([&](const CPropertyItem& row, const std::string&, int number) {
    // Records the two kinds that just tell their owner; each passes 0, hence the two zeros at the
    // end.
    if (row.kind == kPropertyAction || row.kind == kPropertyColorIndex) notified.push_back(number);
    return true;
  });
  for (const Case& c : cases) grid_.AddItem("Row", c.value, c.kind);
  Show();
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    Open(row);
    auto* browse = Child<QPushButton>("propertyBrowse");
    ASSERT_TRUE(browse->isVisible()) << row;
    std::optional<ModalCloser> closer;
    // Set up right before the click that blocks on the chooser, and left out for rows where no
    // dialog is expected.
    if (cases[row].look) closer.emplace(cases[row].look);
    browse->click();
    EXPECT_EQ(grid_.Rows().Item(row).value, cases[row].stored) << row;
    // The button goes away after each use, after a cancelled chooser as well.
    EXPECT_FALSE(browse->isVisible()) << row;
  }
  EXPECT_EQ(shownColor, QColor(255, 0, 0));
  EXPECT_EQ(shownTitle, QStringLiteral("Select file"));
  EXPECT_EQ(shownFolder, QString::fromStdString(folder));
  EXPECT_EQ(notified, (std::vector<int>{0, 0}));
}

// Headings, read-only values and colour swatches are drawn by the grid.
TEST_F(PropertyListTest, RowsAreDrawnByTheirKind) {
  grid_.AddItem("General", "", kPropertyHeading);
  grid_.AddItem("Colour", "Green", kPropertyColorIndex);
  grid_.Rows().Item(1).number = 3;
  Show();
  const QImage image = grid_.viewport()->grab().toImage();
  EXPECT_EQ(image.pixelColor(RowPoint(0, 5)), QColor(230, 230, 230));
  // 161 is 11 pixels right of the splitter at 150, which falls inside the colour swatch of the
  // value.
  EXPECT_EQ(image.pixelColor(RowPoint(1, 150 + 3 + 8)), IndexQColor(3));
}

}  // namespace
