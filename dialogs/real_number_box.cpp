/*
 * Holds a number as the text of the line edit, with the last number set kept beside its shown
 * form. SetValue stores both, and Read compares the text with that form before it parses, so
 * stepping and range checks work on the full number and not on the rounded text.
 */
#include "dialogs/real_number_box.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

#include "commands/dialogs/real_box.h"

RealNumberBox::RealNumberBox(double low, double high, int decimals, QWidget* parent)
    : QAbstractSpinBox(parent), low_(low), high_(high), decimals_(decimals) {
  SetValue(std::clamp(0.0, low, high));
}

QString RealNumberBox::Shown(double value) const { return QString::fromStdString(RealBoxText(value, decimals_)); }

void RealNumberBox::SetValue(double value) {
  given_ = value;
  givenText_ = Shown(value);
  lineEdit()->setText(givenText_);
}

bool RealNumberBox::Read(double& value) const {
  const QString typed = text().trimmed();
  if (typed == givenText_) {
    value = given_;
    return true;
  }
  return ReadRealBox(typed.toStdString(), value);
}

bool RealNumberBox::InRange() const {
  double value = 0.0;
  return Read(value) && value >= low_ && value <= high_;
}

void RealNumberBox::stepBy(int steps) {
  double value = 0.0;
  if (!Read(value)) value = std::clamp(0.0, low_, high_);
  // A step is one whole unit and stops at the ends: from 9.5 in a range up to 10, one step up
  // gives 10.
  SetValue(std::clamp(value + steps, low_, high_));
  selectAll();
}

QAbstractSpinBox::StepEnabled RealNumberBox::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  double value = 0.0;
  // Both arrows stay on for text that is no number, since stepBy then starts from the value in
  // range nearest to zero.
  if (!Read(value)) return StepUpEnabled | StepDownEnabled;
  StepEnabled enabled = StepNone;
  if (value < high_) enabled |= StepUpEnabled;
  if (value > low_) enabled |= StepDownEnabled;
  return enabled;
}

int RealNumberBox::WidthOfRange() const {
  const QFontMetrics metrics = fontMetrics();
  return std::max(metrics.horizontalAdvance(Shown(low_)), metrics.horizontalAdvance(Shown(high_)));
}

QSize RealNumberBox::sizeHint() const { return QAbstractSpinBox::sizeHint() + QSize(WidthOfRange(), 0); }

QSize RealNumberBox::minimumSizeHint() const {
  return QAbstractSpinBox::minimumSizeHint() + QSize(WidthOfRange(), 0);
}
