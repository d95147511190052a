#pragma once

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

// The dialog's text box of that object name.
inline QLineEdit& EditBox(QDialog& dialog, const char* name) {
  return *dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// The dialog's drop-down list of that object name.
inline QComboBox& ListBox(QDialog& dialog, const char* name) {
  return *dialog.findChild<QComboBox*>(QString::fromLatin1(name));
}

// Types the text into the box and leaves it.
inline void Type(QLineEdit* box, const char* text) {
  box->setText(QString::fromUtf8(text));
  emit box->editingFinished();
}

// Chooses the entry as a user does.
inline void Choose(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// Closes the dialog as its OK button does.
inline void PressOk(QDialog& dialog) { dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }
