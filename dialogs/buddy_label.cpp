/*
 * Creates a label tied to the control that its "&" key focuses.
 */
#include "dialogs/buddy_label.h"

#include <QLabel>

QLabel* BuddyLabel(const char* text, QWidget* control, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setBuddy(control);
  return label;
}
