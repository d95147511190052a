#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "commands/dialogs/img_adjust_dlg.h"
#include "commands/dialogs/insert_blk_dlg.h"
#include "commands/dialogs/option_dlg.h"
#include "commands/dialogs/print_dlg.h"
#include "database/graph.h"
#include "dialogs/dialog_shows.h"
#include "platform/program_settings.h"
#include "tests/support/dialog_settings_scope.h"
#include "tests/support/find_child.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "tests/support/recording_printer.h"

namespace {

// A whole number typed past the range of its box stays as typed and OK
// refuses it with the range message, leaving the dialog open, as it does a
// number below the range; the box once dropped the digit that went past
// its range without a word, so that 481 minutes became 48 and were taken.
TEST(TypedNumberRangeTest, ANumberPastTheRangeIsRefusedAsTypedWhateverItsLength) {
  GuiApplication();
  DialogSettingsScope settings;
  PrinterScope printer;
  FcGraph graph;
  graph.GetBlockList().AddNew()->SetName("DOOR");
  const auto options = [] {
    COptionDlg data{ProgramSettings{}};
    data.m_bAutoSave = true;
    return ShowModalDialog(data, nullptr);
  };
  const auto insert = [&graph] {
    CInsertBlkDlg data;
    data.m_pGraph = &graph;
    data.m_strName = "DOOR";
    return ShowModalDialog(data, nullptr);
  };
  const auto adjust = [] {
    CImgAdjustDlg data;
    return ShowModalDialog(data, nullptr);
  };
  const auto print = [] {
    CPrintDlg data;
    data.m_ptDisplay[1] = {400, 300};
    data.m_bFirstShow = true;
    return ShowModalDialog(data, nullptr);
  };
  const struct {
    const char* box;
    const char* typed;
    std::function<int()> show;
    const char* refusal;
  } cases[] = {
      {"saveMinutes", "481", options, "Please enter an integer between 1 and 480."},
      {"saveMinutes", "0", options, "Please enter an integer between 1 and 480."},
      {"saveMinutes", "4800000000000", options, "Please enter an integer between 1 and 480."},
      {"cursorSize", "101", options, "Please enter an integer between 1 and 100."},
      {"commandLines", "250", options, "Please enter an integer between 1 and 100."},
      {"columns", "65536", insert, "Please enter an integer between 1 and 65535."},
      {"brightness", "101", adjust, "Please enter an integer between 0 and 100."},
      {"copies", "10000", print, CPrintDlg::kParameterError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    QString shown, refusal;
    bool stayedOpen = false;
    ModalCloser closer([&](QDialog& dialog) {
      QSpinBox* box = Child<QSpinBox>(dialog, c.box);
      if (box == nullptr) return int(QDialog::Rejected);
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, QString::fromLatin1(c.typed));
      shown = box->text();
      {
        MessageCloser message;
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        for (QAbstractButton* button : buttons->buttons())
          if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->click();
        refusal = message.Text();
      }
      stayedOpen = dialog.isVisible();
      return int(QDialog::Rejected);
    });
    c.show();
    EXPECT_EQ(closer.Closed(), 1);
    EXPECT_EQ(shown, QString::fromLatin1(c.typed));
    EXPECT_EQ(refusal, QString::fromLatin1(c.refusal));
    EXPECT_TRUE(stayedOpen);
  }
}

}  // namespace
