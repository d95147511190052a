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

bool ReadNumber(const QLineEdit* box, double& value) { return ReadRealBox(box->text().trimmed().toStdString(), value); }

void RefuseNumber(QLineEdit* box) { ShowRefusal(box->window(), QStringLiteral("Please enter a number.")); }

}  // namespace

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
