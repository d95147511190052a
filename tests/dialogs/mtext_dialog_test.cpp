/*
 * Checks how the MText dialog fills its fields from a CMTextDlg and what it writes back on OK. The
 * fixture prepares a graph with a few layers and styles and data that names them only in part. Two
 * tests build the dialog directly and press OK on it; the third goes through ShowModalDialog, with
 * a ModalCloser working the widgets. Text has CR LF line ends in the data and plain LF in the box,
 * so the tests follow it in both directions.
 */
#include "dialogs/mtext_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "database/graph.h"
#include "dialogs/color_combo_box.h"
#include "dialogs/dialog_shows.h"
#include "tests/support/dialog_widgets.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"

namespace {

// The child is dereferenced as found, so the dialog passed in must have one of this name.
QPlainTextEdit& TextBox(QDialog& dialog) { return *dialog.findChild<QPlainTextEdit*>(QStringLiteral("text")); }
QLineEdit& Height(QDialog& dialog) { return *dialog.findChild<QLineEdit*>(QStringLiteral("height")); }
// Layers "0", "Walls" and "Wall-A", text styles "standard" and "Notes".
class MTextDialogTest : public ::testing::Test {
 protected:
  MTextDialogTest() {
    GuiApplication();
    graph_.InitDefaults();
    graph_.FindOrCreateLayer("Walls");
    graph_.FindOrCreateLayer("Wall-A");
    graph_.FindOrCreateTextStyle("Notes");
    data_.m_pGraph = &graph_;
    data_.m_strText = "ONE\r\nTWO";
    // Style and layer are given as beginnings of names in another case: "NO" has to find "Notes",
    // and "wall" a layer that begins with "Wall".
    data_.m_strStyle = "NO";
    data_.m_strLayer = "wall";
    data_.m_nColor = 12;
    data_.m_dHeight = 2.5;
  }

  // Declared before the data, which keeps a pointer to it, so that the graph is destroyed last.
  FcGraph graph_;
  CMTextDlg data_;
};

TEST_F(MTextDialogTest, FillsFromTheDataAndWritesBackOnOk) {
  MTextDialog dialog(data_, nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("MText"));
  EXPECT_EQ(TextBox(dialog).toPlainText(), QStringLiteral("ONE\nTWO"));
  EXPECT_EQ(ListBox(dialog, "style").currentText(), QStringLiteral("Notes"));
  // Sorted, so the first name beginning with "wall" is "Wall-A".
  EXPECT_EQ(ListBox(dialog, "layer").currentText(), QStringLiteral("Wall-A"));
  EXPECT_EQ(Height(dialog).text(), QStringLiteral("2.5"));
  EXPECT_EQ(dialog.findChild<ColorComboBox*>(QStringLiteral("color"))->currentText(), QStringLiteral("Color 12"));

  TextBox(dialog).setPlainText(QStringLiteral("A\nB\nC"));
  // A height of 0 is accepted here and reaches the data as 0.
  Height(dialog).setText(QStringLiteral("0"));
  ListBox(dialog, "layer").setCurrentText(QStringLiteral("Walls"));
  PressOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(data_.m_strText, "A\r\nB\r\nC");
  EXPECT_EQ(data_.m_dHeight, 0.0);
  // The style was not touched, yet OK replaces the partial "NO" with the full name shown in the
  // list.
  EXPECT_EQ(data_.m_strStyle, "Notes");
  EXPECT_EQ(data_.m_strLayer, "Walls");
  EXPECT_EQ(data_.m_nColor, 12);
}

// What the box is given comes back as it was, a no-break space included,
// and so does what is typed into it.
TEST_F(MTextDialogTest, TheTextComesBackAsItWasGiven) {
  struct Case {
    const char* given;
    // Null leaves the box as the dialog filled it, so only the way in and out is tested.
    const char* typed;
    const char* back;
  };
  // Plain toPlainText() of a Qt text box turns no-break spaces into ordinary ones, which the first
  // case would show. In the second, each LF becomes CR LF, so the empty line between B and C is
  // kept.
  const Case cases[] = {
      {"10\u00a0mm\r\nNEXT", nullptr, "10\u00a0mm\r\nNEXT"},
      {"ONE", "A\u00a0B\n\nC", "A\u00a0B\r\n\r\nC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    data_.m_strText = c.given;
    MTextDialog dialog(data_, nullptr);
    if (c.typed != nullptr) TextBox(dialog).setPlainText(QString::fromUtf8(c.typed));
    PressOk(dialog);
    EXPECT_EQ(data_.m_strText, c.back);
  }
}

TEST_F(MTextDialogTest, WithoutPropertiesOnlyTheTextCanChange) {
  data_.m_bProperties = 0;
  ModalCloser closer([](QDialog& dialog) {
    auto* form = dialog.findChild<QFormLayout*>();
    // The casts give the list one element type, as the four widgets are of different classes.
    for (QWidget* field : {static_cast<QWidget*>(&ListBox(dialog, "style")), static_cast<QWidget*>(&Height(dialog)),
                           static_cast<QWidget*>(&ListBox(dialog, "layer")),
                           static_cast<QWidget*>(dialog.findChild<ColorComboBox*>(QStringLiteral("color")))}) {
      EXPECT_FALSE(field->isEnabled());
      EXPECT_FALSE(form->labelForField(field)->isEnabled());
    }
    EXPECT_TRUE(TextBox(dialog).isEnabled());
    TextBox(dialog).setPlainText(QStringLiteral("new"));
    PressOk(dialog);
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data_, nullptr), CModalDialog::kOk);
  EXPECT_EQ(data_.m_strText, "new");
  // Still the partial "NO", unlike the first test: with the properties off, OK does not write the
  // names shown in the disabled lists.
  EXPECT_EQ(data_.m_strStyle, "NO");
  EXPECT_EQ(data_.m_strLayer, "wall");
  EXPECT_EQ(data_.m_nColor, 12);
  EXPECT_EQ(data_.m_dHeight, 2.5);
}

}  // namespace
