#include "dialogs/number_box.h"

#include <QLineEdit>
#include <QMessageBox>

#include "commands/dialogs/real_box.h"
#include "dialogs/real_number_box.h"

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

constexpr char kPositiveMark[] = "positiveNumber";

bool TakesOnlyPositive(const QLineEdit* box) { return box->isModified() && box->property(kPositiveMark).toBool(); }

bool ReadNumber(const QLineEdit* box, double& value) {
  double read = 0.0;
  if (!ReadRealBox(box->text().trimmed().toStdString(), read)) return false;
  if (TakesOnlyPositive(box) && !(read > 0.0)) return false;
  value = read;
  return true;
}

void RefuseNumber(QLineEdit* box) {
  ShowRefusal(box->window(), TakesOnlyPositive(box) ? QStringLiteral("Please enter a number greater than 0.")
                                                    : QStringLiteral("Please enter a number."));
}

}  // namespace

void MarkPositiveNumberBox(QLineEdit* box) { box->setProperty(kPositiveMark, true); }

bool TakeNumber(QLineEdit* box, double& value) {
  if (ReadNumber(box, value)) return true;
  RefuseNumber(box);
  box->setFocus();
  box->selectAll();
  return false;
}

bool TakeNumber(RealNumberBox* box, double& value) {
  if (box->InRange()) return box->Read(value);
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
    return TakeNumber(box, value);
  }
  return true;
}
