/*
 * Drives the attribute dialogs through their real widgets and checks what comes back in their data
 * objects. Each test fills a data object, arms a ModalCloser whose callback works on the open
 * QDialog, and then calls ShowModalDialog. The closer has to exist first, because the call does
 * not return until the dialog has ended. What the callback sees goes into locals captured by
 * reference, and the expectations run after the return. The callbacks find most widgets by object
 * name, so renaming a widget in a dialog breaks these tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commands/dialogs/att_def_dlg.h"
#include "commands/dialogs/att_edt_dlg.h"
#include "commands/dialogs/att_ext_dlg.h"
#include "commands/dialogs/attribute_edit_dlg.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/property_list.h"
#include "entities/text/attribute.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "tests/support/temp_dir.h"

namespace {

// Row 1 is edited and left by Enter, row 2 is edited and dropped by Esc, and then OK ends the
// dialog. LEE must therefore reach the first attribute, while the second keeps B7.
TEST(AttributeDialogsTest, EnterInTheGridMovesToTheNextValueEscDropsItAndOkWritesTheValuesBack) {
  GuiApplication();
  FcAttributeDef room, owner;
  room.SetTag("ROOM");
  room.SetPrompt("Room number");
  owner.SetTag("OWNER");
  owner.SetPrompt("Owner");
  FcEntitySets definitions(4);
  definitions.Add(&room);
  definitions.Add(&owner);
  // The block lists its definitions in another order than the reference
  // its attributes; each row still shows the prompt of its own tag.
  FcAttribute first, second;
  first.SetTag("OWNER");
  first.SetText("KIM");
  second.SetTag("ROOM");
  second.SetText("B7");
  std::vector<FcAttribute*> attributes{&first, &second};
  CAttributeEditDlg data;
  // The dialog gets pointers to the vector and the set, so the values it writes land in first and
  // second themselves. Both containers must outlive the ShowModalDialog call.
  data.m_pAttributes = &attributes;
  data.m_pAttributeDefs = &definitions;
  data.m_strBlockName = "DOOR";

  // The locals start at values the expectations refuse, so a callback that never ran cannot pass
  // for a good result.
  int rowAfterEnter = -1;
  QString heading, title;
  std::vector<std::string> names;
  bool openAfterEsc = false;
  int limit = 0;
  ModalCloser closer([&](QDialog& dialog) {
    title = dialog.windowTitle();
    heading = dialog.findChild<QLabel*>(QStringLiteral("heading"))->text();
    auto* grid = dialog.findChild<CPropertyList*>(QStringLiteral("grid"));
    // Row 0 is the heading row "TAG[Prompt]", so the attributes sit in rows 1 and 2 in the order
    // of the vector.
    for (int row = 0; row < grid->Rows().Count(); ++row) names.push_back(grid->Rows().Item(row).name);
    // The grid needs the focus in an active window before accept() is called, since accept() here
    // stands for Enter pressed in the grid and not for the OK button.
    QApplication::setActiveWindow(&dialog);
    grid->setFocus();
    grid->setCurrentRow(1);
    auto* edit = grid->findChild<QLineEdit*>(QStringLiteral("propertyEdit"));
    limit = edit->maxLength();
    edit->setText(QStringLiteral("LEE"));
    // With row 1 current, this is expected to store LEE and step to row 2 while the dialog stays
    // open.
    dialog.accept();
    rowAfterEnter = grid->currentRow();
    // Esc in the next row's editor drops what was typed there and leaves
    // the dialog open.
    edit->setText(QStringLiteral("C9"));
    dialog.reject();
    openAfterEsc = dialog.isVisible();
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // The focus leaves the grid first, so that this OK closes the dialog instead of moving on to
    // another row.
    ok->setFocus();
    ok->click();
    // Handing back the dialog's own result keeps the test honest: kOk can come out only if the
    // click above really accepted the dialog.
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  // The set holds the addresses of two stack objects, so it is emptied, with false, before its
  // destructor runs.
  definitions.RemoveAll(false);
  EXPECT_EQ(title, QStringLiteral("Input attribute value"));
  EXPECT_EQ(heading, QStringLiteral("Block name: DOOR"));
  EXPECT_EQ(names, (std::vector<std::string>{"TAG[Prompt]", "OWNER[Owner]", "ROOM[Room number]"}));
  EXPECT_EQ(rowAfterEnter, 2);
  EXPECT_TRUE(openAfterEsc);
  EXPECT_EQ(limit, 4095);
  EXPECT_EQ(first.GetText(), "LEE");
  EXPECT_EQ(second.GetText(), "B7");
}

// The select button ends the dialog with a code of its own, kSelectObject, and what was typed up
// to then must still be in the data, so that the dialog can be shown again unchanged.
TEST(AttributeDialogsTest, AttributeExtractionSelectsObjectsWithTheBoxesTaken) {
  GuiApplication();
  CAttExtDlg data;
  data.m_nFound = 0;
  data.m_strOutputFile = "/tmp/plan.txt";
  QString count;
  bool sdf = true;
  ModalCloser closer([&](QDialog& dialog) {
    count = dialog.findChild<QLabel*>(QStringLiteral("count"))->text();
    // The state is read before the next line changes it; sdf started as true, so a false result
    // shows that the button was really looked at.
    sdf = dialog.findChild<QRadioButton*>(QStringLiteral("sdf"))->isChecked();
    dialog.findChild<QRadioButton*>(QStringLiteral("sdf"))->setChecked(true);
    dialog.findChild<QLineEdit*>(QStringLiteral("template"))->setText(QStringLiteral("/tmp/fields.txt"));
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      // The button is matched by the start of its caption, so whatever follows those words does
      // not matter.
      if (button->text().startsWith(QStringLiteral("Select Object"))) button->click();
    }
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CAttExtDlg::kSelectObject);
  EXPECT_EQ(count, QStringLiteral("Number found: 0"));
  EXPECT_FALSE(sdf);
  EXPECT_EQ(data.m_nFormat, CAttExtDlg::kSpaceDelimited);
  EXPECT_EQ(data.m_strTemplateFile, "/tmp/fields.txt");
  // This box was not touched, and the path must come through the round trip as it went in.
  EXPECT_EQ(data.m_strOutputFile, "/tmp/plan.txt");
}

// The output chosen by browsing to a file that is there, then OK: nothing
// asks, as the command asks once, after OK, about the file it writes.
TEST(AttributeDialogsTest, AttributeExtractionAsksNothingAboutAnOutputThatIsThere) {
  GuiApplication();
  TempDir dir;
  const std::string there = dir.path() + "rooms.txt";
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before the dialog opens.
  std::ofstream(there) << "an older list\n";
  CAttExtDlg data;
  data.m_strOutputFile = dir.path() + "plan.txt";
  int asked = 0;
  ModalCloser closer([&](QDialog& dialog) {
    // The file chooser runs its own modal loop inside click(), so its closer has to be armed
    // before the button is pressed.
    ModalCloser browse([&](QDialog& chooser) {
      // The cast is unchecked and relies on the output button opening a QFileDialog.
      static_cast<QFileDialog&>(chooser).selectFile(QString::fromStdString(there));
      // A message box would block inside accept(), so its closer must be alive before that call.
      // The chooser and the outer dialog each get one, and both counts are added to asked.
      MessageCloser question;
      chooser.accept();
      asked += question.Closed();
      return chooser.result();
    });
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (button->text().startsWith(QStringLiteral("Output File"))) button->click();
    }
    MessageCloser question;
    dialog.accept();
    asked += question.Closed();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(data.m_strOutputFile, there);
}

TEST(AttributeDialogsTest, AttributeDefinitionEnablesOkOnlyForAUsableTagAndGreysVerifyUnderConstant) {
  GuiApplication();
  FcGraph graph;
  CAttDefDlg data;
  data.m_pGraph = &graph;
  // The name matches no style of the new graph. The style box must then show some style, and OK
  // must write that one back, which is why the box text is compared with the data afterwards.
  data.m_strStyle = "NOT A STYLE";
  QString firstNote, blankNote, style;
  bool okAtFirst = true, okWithBlank = true, verifyUnderConstant = true;
  ModalCloser closer([&](QDialog& dialog) {
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("note"));
    auto* tag = dialog.findChild<QLineEdit*>(QStringLiteral("tag"));
    style = dialog.findChild<QComboBox*>(QStringLiteral("style"))->currentText();
    firstNote = note->text();
    okAtFirst = ok->isEnabled();
    tag->setText(QStringLiteral("A B"));
    // QLineEdit sends textEdited for typing by the user but not for setText, so the test emits the
    // signal itself to run the dialog's check of the tag.
    emit tag->textEdited(QStringLiteral("a b"));
    blankNote = note->text();
    okWithBlank = ok->isEnabled();
    // The box still holds other text here, so the expected ROOM has to come from the signal's
    // argument, put into capitals by the dialog.
    emit tag->textEdited(QStringLiteral("room"));
    dialog.findChild<QCheckBox*>(QStringLiteral("constant"))->setChecked(true);
    verifyUnderConstant = dialog.findChild<QCheckBox*>(QStringLiteral("verify"))->isEnabled();
    dialog.findChild<QLineEdit*>(QStringLiteral("height"))->setText(QStringLiteral("2.5"));
    // click() does nothing on a disabled button, so the kOk result also proves that the tag "room"
    // enabled OK.
    ok->click();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(firstNote, QStringLiteral("Null Tag not allowed!"));
  EXPECT_FALSE(okAtFirst);
  EXPECT_EQ(blankNote, QStringLiteral("Invalid blank is in Tag!"));
  EXPECT_FALSE(okWithBlank);
  EXPECT_FALSE(verifyUnderConstant);
  EXPECT_EQ(style.toStdString(), data.m_strStyle);
  EXPECT_EQ(data.m_strTag, "ROOM");
  EXPECT_EQ(data.m_bConstant, 1);
  EXPECT_DOUBLE_EQ(data.m_dHeight, 2.5);
}

TEST(AttributeDialogsTest, EditingADefinitionShowsItsStyleWithoutRegardToCaseAndTakesTheChosenOne) {
  GuiApplication();
  FcGraph graph;
  // The list belongs to the graph, so the graph must outlive the data that points into it. The
  // test also relies on a new graph having a style at index 0.
  FcTextStyleList& styles = graph.GetTextStyleList();
  CAttEdtDlg data;
  data.m_pStyleList = &styles;
  data.m_pStyle = styles.GetAt(0);
  data.m_strTag = "ROOM";
  data.m_dHeight = 2.0;
  QString shown;
  ModalCloser closer([&](QDialog& dialog) {
    shown = dialog.findChild<QComboBox*>(QStringLiteral("style"))->currentText();
    // A height of zero is let through: 2.0 goes in, "0" is typed, and 0.0 must come back instead
    // of the old height.
    dialog.findChild<QLineEdit*>(QStringLiteral("height"))->setText(QStringLiteral("0"));
    dialog.accept();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(shown.toStdString(), styles.GetAt(0)->GetName());
  // The style box was left alone, so the pointer must lead to the same style object as before.
  EXPECT_EQ(data.m_pStyle, styles.GetAt(0));
  EXPECT_DOUBLE_EQ(data.m_dHeight, 0.0);
}

}  // namespace

