#pragma once

#include <QColor>
#include <QLineEdit>

// An edit box with its own colours and a locked state in which its text
// can be selected and copied but not changed. It drops no keystroke: a
// box that dropped those its number could not hold kept what was left, so
// that 1e-7 typed became 17.
class CEditEx : public QLineEdit {
 public:
  explicit CEditEx(QWidget* parent);

  void SetLocked(bool locked);
  bool IsLocked() const { return isReadOnly(); }
  // An invalid colour keeps the system's.
  void SetColors(const QColor& background, const QColor& text);
};
