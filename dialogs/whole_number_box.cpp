#include "dialogs/whole_number_box.h"

#include <QFontMetrics>
#include <algorithm>
#include <limits>

namespace {

constexpr int kLeast = std::numeric_limits<int>::min();
constexpr int kMost = std::numeric_limits<int>::max();

bool IsSign(QChar ch) { return ch == u'-' || ch == u'+'; }

bool IsWholeNumber(const QString& typed) {
  const qsizetype digitsFrom = !typed.isEmpty() && IsSign(typed.front()) ? 1 : 0;
  if (typed.size() == digitsFrom) return false;
  return std::all_of(typed.begin() + digitsFrom, typed.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

}  // namespace

WholeNumberBox::WholeNumberBox(int low, int high, QWidget* parent) : QSpinBox(parent), low_(low), high_(high) {
  setRange(kLeast, kMost);
  setValue(low);
}

void WholeNumberBox::stepBy(int steps) {
  // Set rather than stepped: from letters, which read as the least whole
  // number, the step to the range would not fit a count.
  setValue(static_cast<int>(std::clamp<qint64>(static_cast<qint64>(value()) + steps, low_, high_)));
  selectAll();
}

QSize WholeNumberBox::sizeHint() const { return QSpinBox::sizeHint() - QSize(WidthBeyondRange(), 0); }

QSize WholeNumberBox::minimumSizeHint() const {
  return QSpinBox::minimumSizeHint() - QSize(WidthBeyondRange(), 0);
}

int WholeNumberBox::WidthBeyondRange() const {
  const QFontMetrics metrics = fontMetrics();
  const auto widest = [&](int low, int high) {
    return std::max(metrics.horizontalAdvance(QSpinBox::textFromValue(low)),
                    metrics.horizontalAdvance(QSpinBox::textFromValue(high)));
  };
  return widest(kLeast, kMost) - widest(low_, high_);
}

// Nothing typed is refused as it is typed, not even letters: the box
// keeps it for the dialog to refuse whole, with the range.
QValidator::State WholeNumberBox::validate(QString&, int&) const { return QValidator::Acceptable; }

int WholeNumberBox::valueFromText(const QString& text) const {
  const QString typed = text.trimmed();
  // What is no whole number at all lies below every range.
  if (!IsWholeNumber(typed)) return kLeast;
  bool fits = false;
  const qlonglong number = typed.toLongLong(&fits);
  // More digits than any count holds: far past the range all the same.
  if (!fits) return typed.front() == u'-' ? kLeast : kMost;
  return static_cast<int>(std::clamp<qlonglong>(number, kLeast, kMost));
}

// The box shows a number in its own form only where what it holds reads
// otherwise: a number longer than an int, or letters, read as the end they
// lie beyond, stay as typed when the box is left and behind the refusal.
QString WholeNumberBox::textFromValue(int value) const {
  const QString shown = lineEdit()->displayText();
  if (!shown.isEmpty() && valueFromText(shown) == value) return shown;
  return QSpinBox::textFromValue(value);
}

QAbstractSpinBox::StepEnabled WholeNumberBox::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  StepEnabled enabled = StepNone;
  if (value() < high_) enabled |= StepUpEnabled;
  if (value() > low_) enabled |= StepDownEnabled;
  return enabled;
}
