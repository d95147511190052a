#include "dialogs/whole_number_box.h"

#include <QFontMetrics>
#include <algorithm>
#include <limits>

namespace {

constexpr int kLeast = std::numeric_limits<int>::min();
constexpr int kMost = std::numeric_limits<int>::max();

bool IsSign(QChar ch) { return ch == u'-' || ch == u'+'; }

}  // namespace

WholeNumberBox::WholeNumberBox(int low, int high, QWidget* parent) : QSpinBox(parent), low_(low), high_(high) {
  setRange(kLeast, kMost);
  setValue(low);
}

void WholeNumberBox::stepBy(int steps) {
  const qint64 target = std::clamp<qint64>(static_cast<qint64>(value()) + steps, low_, high_);
  QSpinBox::stepBy(static_cast<int>(target - value()));
}

QSize WholeNumberBox::sizeHint() const { return QSpinBox::sizeHint() - QSize(WidthBeyondRange(), 0); }

QSize WholeNumberBox::minimumSizeHint() const {
  return QSpinBox::minimumSizeHint() - QSize(WidthBeyondRange(), 0);
}

int WholeNumberBox::WidthBeyondRange() const {
  const QFontMetrics metrics = fontMetrics();
  const auto widest = [&](int low, int high) {
    return std::max(metrics.horizontalAdvance(textFromValue(low)), metrics.horizontalAdvance(textFromValue(high)));
  };
  return widest(kLeast, kMost) - widest(low_, high_);
}

QValidator::State WholeNumberBox::validate(QString& text, int&) const {
  const QString typed = text.trimmed();
  const qsizetype digitsFrom = !typed.isEmpty() && IsSign(typed.front()) ? 1 : 0;
  if (typed.size() == digitsFrom) return QValidator::Intermediate;
  for (qsizetype i = digitsFrom; i < typed.size(); ++i)
    if (typed[i] < u'0' || typed[i] > u'9') return QValidator::Invalid;
  return QValidator::Acceptable;
}

int WholeNumberBox::valueFromText(const QString& text) const {
  const QString typed = text.trimmed();
  bool isNumber = false;
  const qlonglong number = typed.toLongLong(&isNumber);
  // More digits than any count holds: far past the range all the same.
  if (!isNumber) return typed.startsWith(u'-') ? kLeast : kMost;
  return static_cast<int>(std::clamp<qlonglong>(number, kLeast, kMost));
}

QAbstractSpinBox::StepEnabled WholeNumberBox::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  StepEnabled enabled = StepNone;
  if (value() < high_) enabled |= StepUpEnabled;
  if (value() > low_) enabled |= StepDownEnabled;
  return enabled;
}
