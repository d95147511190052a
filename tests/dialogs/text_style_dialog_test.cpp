#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "commands/dialogs/text_style_dlg.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/text_style_dialog.h"
#include "platform/program_settings.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/source_paths.h"

namespace {

// The program's fonts on the search path, and a dialog on the drawing
// that lists two shape fonts and one TrueType face.
class TextStyleDialogWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GuiApplication();
    GetProgramSettings().search_path = KovraSourceDir() + "/Fonts";
  }

  void ShowStyle(const char* name) {
    data.m_pGraph = &graph;
    data.Load();
    data.m_shxFonts = {"txt.shx", "simplex.shx"};
    data.m_ttFaces = {"Some Face"};
    data.ShowStyle(name);
  }

  ProgramSettingsGuard keep;
  FcGraph graph;
  CTextStyleDlg data;
};

TEST_F(TextStyleDialogWidgetTest, ShowsTheStyleAndAppliesTheBoxesToTheCopy) {
  graph.FindOrCreateTextStyle("Notes");
  ShowStyle("Notes");
  QString font;
  bool bigFontWithShx = false;
  bool bigFontWithTrueType = true;
  ModalCloser closer([&](QDialog& dialog) {
    auto* fonts = dialog.findChild<QComboBox*>(QStringLiteral("fonts"));
    auto* useBigFont = dialog.findChild<QCheckBox*>(QStringLiteral("useBigFont"));
    font = fonts->currentText();
    bigFontWithShx = useBigFont->isEnabled();
    fonts->setCurrentIndex(fonts->findText(QStringLiteral("Some Face")));
    bigFontWithTrueType = useBigFont->isEnabled();
    fonts->setCurrentIndex(fonts->findText(QStringLiteral("simplex.shx")));
    dialog.findChild<QLineEdit*>(QStringLiteral("widthFactor"))->setText(QStringLiteral("0.8"));
    dialog.findChild<QPushButton*>(QStringLiteral("apply"))->click();
    dialog.accept();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(font, QStringLiteral("txt.shx"));
  EXPECT_TRUE(bigFontWithShx);
  EXPECT_FALSE(bigFontWithTrueType);
  EXPECT_TRUE(data.m_bModified);
  EXPECT_EQ(data.ShownStyle()->GetWidthFactor(), 0.8);
  EXPECT_EQ(data.ShownStyle()->GetFontFile(), "simplex.shx");
  EXPECT_EQ(graph.GetTextStyleList().Find("Notes")->GetWidthFactor(), 1.0);
}

// A style whose shape font this machine lacks shows that font and keeps it
// when only its width changes: it used to take the first font on the list.
TEST_F(TextStyleDialogWidgetTest, AStyleKeepsAShapeFontTheMachineLacks) {
  graph.FindOrCreateTextStyle("Old")->SetFontFile("nosuchfont.shx");
  ShowStyle("Old");
  QString font;
  ModalCloser closer([&](QDialog& dialog) {
    font = dialog.findChild<QComboBox*>(QStringLiteral("fonts"))->currentText();
    auto* width = dialog.findChild<QLineEdit*>(QStringLiteral("widthFactor"));
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("0.9"));
    dialog.findChild<QPushButton*>(QStringLiteral("apply"))->click();
    dialog.accept();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(font, QStringLiteral("nosuchfont.shx"));
  EXPECT_EQ(data.ShownStyle()->GetWidthFactor(), 0.9);
  EXPECT_EQ(data.ShownStyle()->GetFontFile(), "nosuchfont.shx");
  EXPECT_FALSE(data.ShownStyle()->IsTrueType());
}

// Apply takes back the values left alone as the style has them, however
// fine: the boxes once showed four decimals, and Apply with nothing typed
// changed the style. A slant steeper than 85 degrees is refused.
TEST_F(TextStyleDialogWidgetTest, ApplyKeepsValuesLeftAloneAndRefusesASteepSlant) {
  FcTextStyle* notes = graph.FindOrCreateTextStyle("Notes");
  notes->SetFixedHeight(2.54321);
  notes->SetWidthFactor(6.0 / 7.0);
  notes->SetObliqueAngle(0.3);
  ShowStyle("Notes");
  TextStyleDialog dialog(data, nullptr);
  dialog.show();
  auto* height = dialog.findChild<QLineEdit*>(QStringLiteral("height"));
  auto* apply = dialog.findChild<QPushButton*>(QStringLiteral("apply"));
  // Typed and taken back: Apply is enabled, the text as it was.
  QTest::keyClicks(height, QStringLiteral("0"));
  QTest::keyClick(height, Qt::Key_Backspace);
  apply->click();
  EXPECT_FALSE(data.m_bModified);
  EXPECT_EQ(data.ShownStyle()->GetFixedHeight(), 2.54321);
  EXPECT_EQ(data.ShownStyle()->GetWidthFactor(), 6.0 / 7.0);
  EXPECT_EQ(data.ShownStyle()->GetObliqueAngle(), 0.3);

  auto* oblique = dialog.findChild<QLineEdit*>(QStringLiteral("oblique"));
  oblique->selectAll();
  QTest::keyClicks(oblique, QStringLiteral("90"));
  MessageCloser refusal;
  apply->click();
  EXPECT_FALSE(refusal.Text().isEmpty());
  EXPECT_EQ(refusal.Text().toStdString(), data.CheckOblique());
  EXPECT_FALSE(data.m_bModified);
  EXPECT_EQ(data.ShownStyle()->GetObliqueAngle(), 0.3);
}

// Any edit of a box wakes Apply at once, not only once the box is left:
// a width factor typed and then Alt+A applies it, and the style keeps it.
TEST_F(TextStyleDialogWidgetTest, AnEditWakesApplyAtOnceSoThatItsKeyAppliesWhatWasTyped) {
  graph.FindOrCreateTextStyle("Notes");
  ShowStyle("Notes");
  TextStyleDialog dialog(data, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* apply = dialog.findChild<QPushButton*>(QStringLiteral("apply"));
  for (const char* name : {"height", "widthFactor", "oblique"}) {
    SCOPED_TRACE(name);
    auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("0.8"));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(apply->isEnabled());
    // The key clicks the button a moment later, as it shows it pressed.
    QSignalSpy clicked(apply, &QAbstractButton::clicked);
    QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(clicked.wait());
    EXPECT_FALSE(apply->isEnabled()) << "Alt+A did not apply";

  }
  EXPECT_TRUE(data.m_bModified);
  EXPECT_EQ(data.ShownStyle()->GetFixedHeight(), 0.8);
  EXPECT_EQ(data.ShownStyle()->GetWidthFactor(), 0.8);
}

// A width factor of zero or less, or a negative height, is refused by
// Apply with the box's floor and the text left as typed: Apply once took
// the other values and left the old width or height without a word.
TEST_F(TextStyleDialogWidgetTest, ApplyRefusesAWidthOfZeroOrLessAndANegativeHeight) {
  FcTextStyle* notes = graph.FindOrCreateTextStyle("Notes");
  notes->SetWidthFactor(0.5);
  notes->SetFixedHeight(2.0);
  ShowStyle("Notes");
  TextStyleDialog dialog(data, nullptr);
  dialog.show();
  auto* apply = dialog.findChild<QPushButton*>(QStringLiteral("apply"));
  const struct {
    const char* box;
    const char* typed;
    const char* refusal;
  } cases[] = {
      {"widthFactor", "0", "Please enter a number greater than 0."},
      {"widthFactor", "-1", "Please enter a number greater than 0."},
      {"widthFactor", "-0", "Please enter a number greater than 0."},
      {"height", "-2", "Please enter a number of 0 or more."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(c.box));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(c.typed));
    MessageCloser refusal;
    apply->click();
    EXPECT_EQ(refusal.Text().toStdString(), c.refusal);
    EXPECT_EQ(box->text().toStdString(), c.typed);
    EXPECT_EQ(data.ShownStyle()->GetWidthFactor(), 0.5);
    EXPECT_EQ(data.ShownStyle()->GetFixedHeight(), 2.0);
    EXPECT_FALSE(data.m_bModified);
    box->setText(QString::fromLatin1(*c.box == 'w' ? "0.5" : "2"));
  }
}

}  // namespace
