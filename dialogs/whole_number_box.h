#pragma once

#include <QSpinBox>

// A box for a whole number whose arrows, keys and wheel step within its
// range while typing takes any number: one out of the range stays as typed
// for the dialog to refuse with its message. A plain spin box dropped the
// digit that took a number past its range without a word, so that 481
// minutes became 48.
class WholeNumberBox : public QSpinBox {
 public:
  WholeNumberBox(int low, int high, QWidget* parent);

  int Low() const { return low_; }
  int High() const { return high_; }
  bool InRange() const { return value() >= low_ && value() <= high_; }
  void stepBy(int steps) override;

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  StepEnabled stepEnabled() const override;

 private:
  int low_;
  int high_;
};
