#pragma once

#include <QAbstractSpinBox>

// A box for a real number whose arrows, keys and wheel step within its
// range, showing a number with its decimals, while typing takes anything:
// a number past the range or finer than the decimals shown, or no number
// at all, stays as typed, a number is read in full, and the dialog refuses
// what the box cannot take with the range. A plain box of that kind
// dropped the keystroke that went past its range or its decimals without a
// word, so that a scale typed as 0.33333 was kept as 0.3333. What it holds
// is its text alone, so that leaving the box rounds nothing.
class RealNumberBox : public QAbstractSpinBox {
 public:
  RealNumberBox(double low, double high, int decimals, QWidget* parent);

  double Low() const { return low_; }
  double High() const { return high_; }
  // Shown with the box's decimals and read back in full while the text is
  // left as it was.
  void SetValue(double value);
  // False, leaving value, for a box that holds no number.
  bool Read(double& value) const;
  bool InRange() const;
  void stepBy(int steps) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  QString Shown(double value) const;
  // How much wider than its empty text the box must be to show its ends.
  int WidthOfRange() const;

  double low_;
  double high_;
  int decimals_;
  double given_ = 0.0;
  QString givenText_;
};
