#pragma once

#include <QString>
#include <optional>

class QLineEdit;
class QWidget;
class RealNumberBox;

// An edit box bound to a real number, written and read as the dialogs
// write numbers. A box that holds no number is refused with a message and
// takes the focus, and the value stays as it was.
void ShowNumber(QLineEdit* box, double value);
// A new box of that kind, named for the tests that look for it.
QLineEdit* NewNumberBox(const char* name, double value, QWidget* parent);
// Every edit box that holds a number is marked so, for whatever walks a
// dialog's number boxes.
void MarkNumberBox(QLineEdit* box);
inline constexpr char kNumberBoxMark[] = "numberBox";
// A number box that takes only a number from its least one up, or above
// it where that one itself is not taken, once the user has typed there:
// what it was given stays as it was. What it cannot take is refused with
// its floor, where a value the program could not use was once dropped, or
// its size taken, without a word.
struct NumberFloor {
  double least = 0.0;
  bool leastTaken = false;
};
// Above zero: a scale, a size or a spacing.
void MarkPositiveNumberBox(QLineEdit* box);
// Zero or above: a length, a width or a size where zero means none.
void MarkNonNegativeNumberBox(QLineEdit* box);
// For whatever walks a dialog's number boxes.
std::optional<NumberFloor> FloorOf(const QLineEdit& box);
bool TakeNumber(QLineEdit* box, double& value);
// The same for a box with a range: what it cannot take, out of the range or
// no number at all, is refused with the range and stays as typed. A box
// that is off takes only what it can and refuses nothing, as the user
// cannot mend it.
bool TakeNumber(RealNumberBox* box, double& value);
// The same for a box read each time it is left: what holds no number stays
// as typed and is refused once, though the focus the message takes leaves
// the box again.
bool TakeNumberOnLeave(QLineEdit* box, double& value);
// For a dialog that takes its boxes as each is left: OK must still refuse a
// box that holds no number, or the value before it would be kept without a
// word. True when every number box of the dialog holds a number.
bool EveryNumberBoxReads(QWidget& dialog);

// A warning that leaves the dialog open, under the program's title.
void ShowRefusal(QWidget* parent, const QString& text);
