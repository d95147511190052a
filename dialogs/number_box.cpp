/*
 * Reads, checks and refuses the numbers typed into line edits. Marks stored as widget properties
 * say which edits are number boxes and what floor they have, so a whole dialog can be checked
 * without a list of its boxes. The floor binds only text the user has modified; a value put in by
 * the program needs only to read as a number.
 */
#include "dialogs/number_box.h"

#include <QLineEdit>
#include <QMessageBox>

#include "commands/dialogs/real_box.h"
#include "dialogs/real_number_box.h"

// setText clears the box's modified flag, which is what exempts a shown value from the floor.
void ShowNumber(QLineEdit* box, double value) { box->setText(QString::fromStdString(RealBoxText(value))); }

QLineEdit* NewNumberBox(const char* name, double value, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  MarkNumberBox(box);
  ShowNumber(box, value);
  return box;
}

void MarkNumberBox(QLineEdit* box) { box->setProperty(kNumberBoxMark, true); }

namespace {

constexpr char kFloorMark[] = "numberFloor";
constexpr char kLeastTakenMark[] = "numberFloorTaken";

// The floor a box holds the user's typing to; none for what it was given.
std::optional<NumberFloor> TypedFloor(const QLineEdit* box) {
  if (!box->isModified()) return std::nullopt;
  return FloorOf(*box);
}

bool AboveFloor(double value, const NumberFloor& floor) {
  // With a floor of 0, a typed 0 passes when leastTaken is set and fails when it is not.
  return floor.leastTaken ? value >= floor.least : value > floor.least;
}

// Leaves value unchanged on failure, so a caller's earlier number survives.
bool ReadNumber(const QLineEdit* box, double& value) {
  double read = 0.0;
  if (!ReadRealBox(box->text().trimmed().toStdString(), read)) return false;
  const std::optional<NumberFloor> floor = TypedFloor(box);
  if (floor && !AboveFloor(read, *floor)) return false;
  value = read;
  return true;
}

void RefuseNumber(QLineEdit* box) {
  const std::optional<NumberFloor> floor = TypedFloor(box);
  ShowRefusal(box->window(), floor ? QString::fromStdString(NumberFloorMessage(floor->least, floor->leastTaken))
                                   : QStringLiteral("Please enter a number."));
}

void MarkNumberFloor(QLineEdit* box, NumberFloor floor) {
  box->setProperty(kFloorMark, floor.least);
  box->setProperty(kLeastTakenMark, floor.leastTaken);
}

}  // namespace

void MarkPositiveNumberBox(QLineEdit* box) { MarkNumberFloor(box, {0.0, false}); }

void MarkNonNegativeNumberBox(QLineEdit* box) { MarkNumberFloor(box, {0.0, true}); }

std::optional<NumberFloor> FloorOf(const QLineEdit& box) {
  const QVariant least = box.property(kFloorMark);
  // A property that was never set is invalid, which tells a box without a floor from one whose
  // floor is 0.
  if (!least.isValid()) return std::nullopt;
  return NumberFloor{least.toDouble(), box.property(kLeastTakenMark).toBool()};
}

bool TakeNumber(QLineEdit* box, double& value) {
  if (ReadNumber(box, value)) return true;
  RefuseNumber(box);
  box->setFocus();
  box->selectAll();
  return false;
}

bool TakeNumber(RealNumberBox* box, double& value) {
  if (box->InRange()) return box->Read(value);
  // A disabled box out of range is passed over: the result is true and value keeps what the caller
  // had.
  if (!box->isEnabled()) return true;
  ShowRefusal(box->window(), QString::fromStdString(NumberRangeMessage(box->Low(), box->High())));
  box->setFocus();
  box->selectAll();
  return false;
}

void ShowRefusal(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("KOVRA"), text);
}

bool TakeNumberOnLeave(QLineEdit* box, double& value) {
  // The warning is modal and takes the focus, which can bring another leave while it is open. The
  // flag, shared by all boxes, makes that inner call fail silently instead of stacking a second
  // warning.
  static bool refusing = false;
  if (ReadNumber(box, value)) return true;
  if (refusing) return false;
  refusing = true;
  RefuseNumber(box);
  refusing = false;
  return false;
}

bool EveryNumberBoxReads(QWidget& dialog) {
  for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
    double value = 0.0;
    if (!box->property(kNumberBoxMark).toBool() || ReadNumber(box, value)) continue;
    // Reads the failing box again through TakeNumber to get the message and the focus; the search
    // stops there, so the user sees one refusal at a time.
    return TakeNumber(box, value);
  }
  return true;
}
