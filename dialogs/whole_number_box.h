#pragma once

#include <QSpinBox>

// A box for a whole number whose arrows, keys and wheel step within its
// range while typing takes anything: a number out of the range, however
// long, or no number at all, stays as typed for the dialog to refuse with
// its message. A plain spin box dropped the digit that took a number past
// its range without a word, so that 481 minutes became 48.
class WholeNumberBox : public QSpinBox {
 public:
  WholeNumberBox(int low, int high, QWidget* parent);

  int Low() const { return low_; }
  int High() const { return high_; }
  bool InRange() const { return value() >= low_ && value() <= high_; }
  void stepBy(int steps) override;
  // As wide as the numbers the arrows reach, as a plain box of the range
  // is, not as the longest whole number.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  QString textFromValue(int value) const override;
  StepEnabled stepEnabled() const override;

 private:
  // How much wider the longest whole number is than the numbers of the
  // range.
  int WidthBeyondRange() const;

  int low_;
  int high_;
};
