/*
 * Checks the small input dialogs: a text question, a yes/no inquiry with its "to all" answers, and
 * the text entry dialog. The first two run modally through ShowModalDialog, with a ModalCloser set
 * up beforehand to act while the call blocks. The text dialog is built directly on the fixture's
 * data, so its tests can change boxes, press OK and look at dialog and data in turn. That data
 * points into a graph which the fixture owns.
 */
#include "dialogs/input_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "database/graph.h"
#include "database/layer.h"
#include "database/text_style.h"
#include "dialogs/color_combo_box.h"
#include "dialogs/dialog_shows.h"
#include "tests/support/dialog_widgets.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"

namespace {

TEST(InputDialogsTest, TheTextQuestionShowsItsPromptAndReturnsTheText) {
  GuiApplication();
  CInputStrDlg data;
  data.m_strPrompt = "Name of the condition";
  data.m_strText = "old";
  ModalCloser closer([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Input Text"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("prompt"))->text(), QStringLiteral("Name of the condition"));
    EXPECT_EQ(EditBox(dialog, "text").text(), QStringLiteral("old"));
    // The new text differs from the old one, so the check after the dialog shows that the box was
    // read back.
    EditBox(dialog, "text").setText(QStringLiteral("walls only"));
    return QDialog::Accepted;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(data.m_strText, "walls only");
}

TEST(InputDialogsTest, EachAnswerOfTheInquiryEndsWithItsCodeAndEscapeIsCancel) {
  GuiApplication();
  struct Case {
    const char* button;
    int code;
  };
  // Button texts include the "&" that marks the shortcut key, because QPushButton::text() returns
  // it too. A null button stands for pressing Escape.
  const Case cases[] = {{"&Yes", CInquireDlg::kYes},
                        {"Yes to &All", CInquireDlg::kYesToAll},
                        {"&No", CInquireDlg::kNo},
                        {"N&o to All", CInquireDlg::kNoToAll},
                        {"Cancel", CModalDialog::kCancel},
                        {nullptr, CModalDialog::kCancel}};
  for (const Case& c : cases) {
    CInquireDlg data;
    data.m_strCaption = "Load linetypes";
    data.m_strMessage = "DASHED exists. Replace it?";
    QString title;
    ModalCloser closer([&](QDialog& dialog) {
      title = dialog.windowTitle();
      if (c.button == nullptr) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
      }
      for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QString::fromLatin1(c.button)) button->click();
      // The click or key has already set the result; returning it lets the answer's own code reach
      // the caller of ShowModalDialog.
      return dialog.result();
    });
    EXPECT_EQ(ShowModalDialog(data, nullptr), c.code) << (c.button != nullptr ? c.button : "Escape");
    EXPECT_EQ(title, QStringLiteral("Load linetypes"));
  }
}

// Layers "Wall-A" and "Walls", text styles "Standard" and "Notes".
class TextDialogTest : public ::testing::Test {
 protected:
  TextDialogTest() {
    GuiApplication();
    graph_.InitDefaults();
    graph_.FindOrCreateLayer("Wall-A");
    // Colour 5 differs from the 12 set in the data, so the colour box can be seen to follow the
    // data and not the layer.
    graph_.FindOrCreateLayer("Walls")->SetColor(5);
    notes_ = graph_.FindOrCreateTextStyle("Notes");
    data_.m_pGraph = &graph_;
    data_.m_pStyleList = &graph_.GetTextStyleList();
    data_.m_pTextStyle = notes_;
    data_.m_strText = "HELLO";
    data_.m_dHeight = 2.5;
    data_.m_dWidthFactor = 1.0;
    // Spelled in lower case on purpose: the dialog must still find "Walls", and it writes the
    // layer's own spelling back on OK.
    data_.m_strLayer = "walls";
    data_.m_nColor = 12;
  }

  // Declared before data_, which points into it: members are destroyed in reverse order, so the
  // graph outlives those pointers.
  FcGraph graph_;
  FcTextStyle* notes_ = nullptr;
  CInputTextDlg data_;
};

TEST_F(TextDialogTest, FillsFromTheDataAndWritesBackOnOk) {
  InputTextDialog dialog(data_, nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Text"));
  EXPECT_EQ(EditBox(dialog, "text").text(), QStringLiteral("HELLO"));
  EXPECT_EQ(ListBox(dialog, "style").currentText(), QStringLiteral("Notes"));
  EXPECT_EQ(EditBox(dialog, "height").text(), QStringLiteral("2.5"));
  EXPECT_EQ(ListBox(dialog, "layer").currentText(), QStringLiteral("Walls"));
  auto& colors = *dialog.findChild<ColorComboBox*>(QStringLiteral("color"));
  EXPECT_EQ(colors.currentText(), QStringLiteral("Color 12"));

  // "Others..." starts from the layer's colour; 200 replaces the entry of 12.
  ModalCloser pick([](QDialog& select) {
    // The click falls at x = 3 + 19 * 18 + 8 = 353 and y = 2 + 8 = 10, which is 19 steps of 18
    // pixels to the right in the top row. The colour there is listed as 201.
    QTest::mouseClick(select.findChild<QWidget*>(QStringLiteral("lowerPalette")), Qt::LeftButton, {},
                      QPoint(3 + 19 * 18 + 8, 2 + 8));
    return QDialog::Accepted;
  });
  // The last entry opens the colour selection, so the closer above must already be waiting when it
  // is chosen.
  colors.Choose(colors.count() - 1);
  EXPECT_EQ(colors.currentText(), QStringLiteral("Color 201"));
  EXPECT_EQ(colors.findText(QStringLiteral("Color 12")), -1);

  EditBox(dialog, "text").setText(QStringLiteral("HI"));
  // Zero is accepted as a height; the next test shows that -1 is refused. The oblique angle may be
  // negative.
  EditBox(dialog, "height").setText(QStringLiteral("0"));
  EditBox(dialog, "oblique").setText(QStringLiteral("-30"));
  ListBox(dialog, "style").setCurrentIndex(0);
  PressOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(data_.m_strText, "HI");
  EXPECT_EQ(data_.m_dHeight, 0.0);
  EXPECT_EQ(data_.m_dObliqueAngle, -30.0);
  // Entry 0 of the box is style 0 of the graph's list, so the two share one order.
  EXPECT_EQ(data_.m_pTextStyle, graph_.GetTextStyleList().GetAt(0));
  EXPECT_EQ(data_.m_strLayer, "Walls");
  EXPECT_EQ(data_.m_nColor, 201);
}

TEST_F(TextDialogTest, ANegativeSizeIsRefusedAndAMissingLayerStaysUnselected) {
  data_.m_strLayer = "Wall";
  InputTextDialog dialog(data_, nullptr);
  // Only a whole name selects its layer.
  EXPECT_EQ(ListBox(dialog, "layer").currentIndex(), -1);
  // The dialog has to be shown first, or isVisible() below would be false whether or not OK was
  // refused.
  dialog.show();
  EditBox(dialog, "height").setText(QStringLiteral("-1"));
  // Set up before OK is pressed, because the refusal is a message box that has to be closed for
  // the test to go on.
  MessageCloser refusal;
  PressOk(dialog);
  EXPECT_EQ(refusal.Text(), QString::fromLatin1(CInputTextDlg::kNegativeRefused));
  EXPECT_TRUE(dialog.isVisible());
  // A refused OK writes nothing: the data still holds the 2.5 from the fixture.
  EXPECT_EQ(data_.m_dHeight, 2.5);

  EditBox(dialog, "height").setText(QStringLiteral("3"));
  PressOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(data_.m_dHeight, 3.0);
  // With no layer selected, OK keeps the name already in the data instead of clearing it.
  EXPECT_EQ(data_.m_strLayer, "Wall");
}

}  // namespace
