#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "commands/dialogs/img_adjust_dlg.h"
#include "commands/dialogs/img_attach_dlg.h"
#include "commands/dialogs/insert_blk_dlg.h"
#include "commands/dialogs/option_dlg.h"
#include "commands/dialogs/print_dlg.h"
#include "commands/dialogs/units_dlg.h"
#include "database/graph.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/units_dialog.h"
#include "platform/program_settings.h"
#include "tests/support/dialog_settings_scope.h"
#include "tests/support/find_child.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_attach_data.h"
#include "tests/support/modal_closer.h"
#include "tests/support/recording_printer.h"

namespace {

struct Pressed {
  QString shown;
  QString refusal;
  QString kept;
  bool stayedOpen = false;
};

// Opens the dialog, types into the box over what it holds and presses OK,
// keeping what the box showed before and after and what a refusal said.
Pressed TypeAndPressOk(const std::function<int()>& show, const char* name, const char* typed) {
  Pressed pressed;
  ModalCloser closer([&](QDialog& dialog) {
    auto* box = Child<QAbstractSpinBox>(dialog, name);
    if (box == nullptr) return int(QDialog::Rejected);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(typed));
    pressed.shown = box->text();
    {
      MessageCloser message;
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->click();
      pressed.refusal = message.Text();
    }
    pressed.stayedOpen = dialog.isVisible();
    pressed.kept = box->text();
    return pressed.stayedOpen ? int(QDialog::Rejected) : dialog.result();
  });
  show();
  EXPECT_EQ(closer.Closed(), 1);
  return pressed;
}

// A whole number typed past the range of its box stays as typed and OK
// refuses it with the range message, leaving the dialog open, as it does a
// number below the range; the box once dropped the digit that went past
// its range without a word, so that 481 minutes became 48 and were taken,
// and showed a number longer than an int as the largest int behind the
// refusal.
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
      {"copies", "10000", print, "Please enter an integer between 1 and 9999."},
      {"copies", "0", print, "Please enter an integer between 1 and 9999."},
      {"copies", "-1", print, "Please enter an integer between 1 and 9999."},
      {"copies", "4800000000000", print, "Please enter an integer between 1 and 9999."},
      {"columns", "12x", insert, "Please enter an integer between 1 and 65535."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    const Pressed pressed = TypeAndPressOk(c.show, c.box, c.typed);
    EXPECT_EQ(pressed.shown.toStdString(), c.typed);
    EXPECT_EQ(pressed.kept.toStdString(), c.typed);
    EXPECT_EQ(pressed.refusal.toStdString(), c.refusal);
    EXPECT_TRUE(pressed.stayedOpen);
  }
}

// A real number is kept as typed in a box that shows fewer decimals or a
// smaller range: OK takes it in full, or refuses it with the range and
// leaves the dialog open with the text as typed. The boxes once dropped the
// keystroke that went past their decimals or their range, so that a scale
// of 0.33333 was taken as 0.3333 without a word.
TEST(TypedNumberRangeTest, ARealNumberIsTakenInFullOrRefusedWithItsRange) {
  GuiApplication();
  CImgAttachDlg attach;
  const auto attachImage = [&attach] {
    attach = NewImageTyped();
    return ShowModalDialog(attach, nullptr);
  };
  double degrees = 0.0;
  const auto direction = [&degrees] {
    DirectionDialog dialog(0.0, CUnitsDlg::kOthers);
    const int code = dialog.exec();
    degrees = dialog.Degrees();
    return code;
  };
  const char* const imageRange = "Please enter a number between -1000000000000 and 1000000000000.";
  const char* const angleRange = "Please enter a number between -1000000 and 1000000.";
  const struct {
    const char* box;
    const char* typed;
    std::function<int()> show;
    const char* refusal;  // empty: taken
    std::function<double()> taken;
    double value;
  } cases[] = {
      {"scale", "0.33333", attachImage, "", [&attach] { return attach.m_dScale; }, 0.33333},
      {"x", "0.12345", attachImage, "", [&attach] { return attach.m_dX; }, 0.12345},
      {"angle", "12.1234567", attachImage, "", [&attach] { return attach.m_dAngle; }, 12.1234567},
      {"y", "9999999999999", attachImage, imageRange, {}, 0.0},
      {"scale", "1/3", attachImage, imageRange, {}, 0.0},
      {"angle", "12.1234567", direction, "", [&degrees] { return degrees; }, 12.1234567},
      {"angle", "1234567", direction, angleRange, {}, 0.0},
      {"angle", "east", direction, angleRange, {}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    const Pressed pressed = TypeAndPressOk(c.show, c.box, c.typed);
    EXPECT_EQ(pressed.shown.toStdString(), c.typed);
    EXPECT_EQ(pressed.refusal.toStdString(), c.refusal);
    if (c.taken) {
      EXPECT_FALSE(pressed.stayedOpen);
      EXPECT_EQ(c.taken(), c.value);
      continue;
    }
    EXPECT_TRUE(pressed.stayedOpen);
    EXPECT_EQ(pressed.kept.toStdString(), c.typed);
  }
}

}  // namespace
