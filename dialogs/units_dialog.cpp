/*
 * Runs the units dialog and its direction sub-dialog on top of a shared data object. The data
 * supplies the list texts and sample strings, and the controls are copied into it before it is
 * asked for new ones, so it follows the lists while the dialog is still open, and Cancel does not
 * put old values back. The sub-dialog works on its own copy of the angle and hands it over through
 * Degrees() once it has closed. Its pick result is passed on by closing the units dialog with the
 * same code.
 */
#include "dialogs/units_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <numbers>

#include "commands/dialogs/units_dlg.h"
#include "dialogs/number_box.h"
#include "dialogs/real_number_box.h"

namespace {

QComboBox* NewList(const char* name, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  return list;
}

// Signals are blocked because clearing and refilling change the current index, which would run the
// handlers on a half-filled list. The earlier blocking state is put back rather than simply
// switched off.
void Fill(QComboBox& list, const std::vector<std::string>& texts, int index) {
  const bool blocked = list.blockSignals(true);
  list.clear();
  for (const std::string& text : texts) list.addItem(QString::fromStdString(text));
  // An index past the end of the new list leaves nothing selected.
  list.setCurrentIndex(index < list.count() ? index : -1);
  list.blockSignals(blocked);
}

}  // namespace

UnitsDialog::UnitsDialog(CUnitsDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Graph units"));
  auto* layout = new QGridLayout(this);
  auto* length = new QGroupBox(QStringLiteral("Length"), this);
  auto* lengthForm = new QFormLayout(length);
  lengthType_ = NewList("lengthType", length);
  lengthPrec_ = NewList("lengthPrecision", length);
  lengthForm->addRow(QStringLiteral("&Type"), lengthType_);
  lengthForm->addRow(QStringLiteral("&Precision"), lengthPrec_);
  auto* angle = new QGroupBox(QStringLiteral("Angle"), this);
  auto* angleForm = new QFormLayout(angle);
  angleType_ = NewList("angleType", angle);
  anglePrec_ = NewList("anglePrecision", angle);
  clockwise_ = new QCheckBox(QStringLiteral("&Clockwise"), angle);
  angleForm->addRow(QStringLiteral("T&ype"), angleType_);
  angleForm->addRow(QStringLiteral("Precisio&n"), anglePrec_);
  angleForm->addRow(clockwise_);
  layout->addWidget(length, 0, 0);
  layout->addWidget(angle, 0, 1);
  lengthSample_ = new QLabel(this);
  lengthSample_->setObjectName(QStringLiteral("lengthSample"));
  angleSample_ = new QLabel(this);
  angleSample_->setObjectName(QStringLiteral("angleSample"));
  layout->addWidget(lengthSample_, 1, 0);
  layout->addWidget(angleSample_, 1, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* direction = buttons->addButton(QStringLiteral("&Direction..."), QDialogButtonBox::ActionRole);
  layout->addWidget(buttons, 2, 0, 1, 2);

  // The lists are filled before anything is connected, so the first filling triggers no handler.
  Fill(*lengthType_, CUnitsDlg::LengthTypes(), data_.m_nLengthType);
  Fill(*lengthPrec_, CUnitsDlg::LengthPrecisions(data_.m_nLengthType), data_.m_nLengthPrec);
  Fill(*angleType_, CUnitsDlg::AngleTypes(), data_.m_nAngleType);
  Fill(*anglePrec_, CUnitsDlg::AnglePrecisions(data_.m_nAngleType), data_.m_nAnglePrec);
  clockwise_->setChecked(data_.m_bClockwise);
  ShowSamples();

  connect(buttons, &QDialogButtonBox::accepted, this, &UnitsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(direction, &QPushButton::clicked, this, &UnitsDialog::OpenDirection);
  // The new type must reach the data first, since the precision texts are made for that type. The
  // precision index is kept across the refill, and as the refill is silent the samples are updated
  // by hand.
  connect(lengthType_, &QComboBox::currentIndexChanged, this, [this] {
    ReadControls();
    Fill(*lengthPrec_, CUnitsDlg::LengthPrecisions(data_.m_nLengthType), data_.m_nLengthPrec);
    ShowSamples();
  });
  connect(angleType_, &QComboBox::currentIndexChanged, this, [this] {
    ReadControls();
    Fill(*anglePrec_, CUnitsDlg::AnglePrecisions(data_.m_nAngleType), data_.m_nAnglePrec);
    ShowSamples();
  });
  connect(lengthPrec_, &QComboBox::currentIndexChanged, this, &UnitsDialog::ShowSamples);
  connect(anglePrec_, &QComboBox::currentIndexChanged, this, &UnitsDialog::ShowSamples);
  // The zero timer fires only once an event loop runs, so the sub-dialog does not open from inside
  // the constructor.
  if (data_.m_bReopenDirection) QTimer::singleShot(0, this, &UnitsDialog::OpenDirection);
}

void UnitsDialog::ReadControls() {
  data_.m_nLengthType = lengthType_->currentIndex();
  data_.m_nLengthPrec = lengthPrec_->currentIndex();
  data_.m_nAngleType = angleType_->currentIndex();
  data_.m_nAnglePrec = anglePrec_->currentIndex();
  data_.m_bClockwise = clockwise_->isChecked();
}

// The samples are computed from the data, not the controls, so the controls are read first.
void UnitsDialog::ShowSamples() {
  ReadControls();
  lengthSample_->setText(QString::fromStdString(data_.LengthSample()));
  angleSample_->setText(QString::fromStdString(data_.AngleSample()));
}

// OK stores the angle and keeps this dialog open; Pick stores it and closes this dialog too;
// Cancel leaves the base angle as it was.
void UnitsDialog::OpenDirection() {
  DirectionDialog direction(data_.BaseAngleDegrees(), CUnitsDlg::DirectionOf(data_.m_dBaseAngle), this);
  const int result = direction.exec();
  if (result == QDialog::Accepted) {
    data_.SetBaseAngleDegrees(direction.Degrees());
  } else if (result == CUnitsDlg::kPickDirection) {
    // The data holds radians: 90 degrees becomes about 1.5708.
    data_.m_dBaseAngle = direction.Degrees() * std::numbers::pi * (1.0 / 180.0);
    // Closing through done() bypasses accept(), so the controls have to be read here.
    ReadControls();
    done(CUnitsDlg::kPickDirection);
  }
}

void UnitsDialog::accept() {
  ReadControls();
  QDialog::accept();
}

DirectionDialog::DirectionDialog(double degrees, int direction, QWidget* parent)
    : QDialog(parent), angle_(new RealNumberBox(-1e6, 1e6, 6, this)), given_(degrees) {
  setWindowTitle(QStringLiteral("Direction"));
  auto* layout = new QVBoxLayout(this);
  auto* base = new QGroupBox(QStringLiteral("Angle base"), this);
  auto* baseLayout = new QVBoxLayout(base);
  auto* group = new QButtonGroup(this);
  group->setObjectName(QStringLiteral("directions"));
  // The position in this list is the button's id, and ids 0 to 3 times 90 give the angle: East 0,
  // North 90, West 180, South 270. Id 4 stands for a typed angle, so the order must not change.
  const char* names[] = {"&East", "No&rth", "&West", "&South", "Others"};
  for (int i = 0; i < 5; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(names[i]), base);
    group->addButton(button, i);
    baseLayout->addWidget(button);
  }
  auto* form = new QFormLayout;
  angle_->setObjectName(QStringLiteral("angle"));
  angle_->SetValue(degrees);
  auto* angleLabel = new QLabel(QStringLiteral("&Angle"), this);
  angleLabel->setBuddy(angle_);
  form->addRow(angleLabel, angle_);
  baseLayout->addLayout(form);
  layout->addWidget(base);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* pick = buttons->addButton(QStringLiteral("&Pick"), QDialogButtonBox::ActionRole);
  layout->addWidget(buttons);

  // The box and Pick serve only a direction of one's own.
  const auto enable = [this, angleLabel, pick](int id) {
    for (QWidget* widget : std::initializer_list<QWidget*>{angle_, angleLabel, pick}) widget->setEnabled(id == 4);
    // Choosing Others leaves the number alone, so typing starts from the angle last shown.
    if (id < 4) angle_->SetValue(id * 90.0);
  };
  // The direction must be 0 to 4; for another id the group has no button and returns null.
  group->button(direction)->setChecked(true);
  // idClicked reports clicks by the user, not setChecked, so the first state is set by hand.
  enable(direction);
  connect(group, &QButtonGroup::idClicked, this, enable);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(pick, &QPushButton::clicked, this, [this] {
    if (TakeAngle()) done(CUnitsDlg::kPickDirection);
  });
}

// The read starts from the given angle, so that is what comes back when the box leaves the
// variable untouched.
double DirectionDialog::Degrees() const {
  double degrees = given_;
  angle_->Read(degrees);
  return degrees;
}

// Only the verdict counts here; the number is dropped, and the caller gets it from Degrees() after
// the dialog closes.
bool DirectionDialog::TakeAngle() {
  double degrees = given_;
  return TakeNumber(angle_, degrees);
}

// A refused angle keeps the dialog open; Pick makes the same check before it closes.
void DirectionDialog::accept() {
  if (TakeAngle()) QDialog::accept();
}
