#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

// Answers every modal dialog as a user who only presses its closing keys
// would: Esc, Cancel, OK on what the dialog shows, or OK after typing the
// same text into every field. A dialog that is still open after its OK (it
// refused what it was given) is cancelled; one that does not go even then
// is closed by force and named in Stuck(). Like ModalCloser, it only acts
// inside a dialog's own event loop.
class ModalAnswerer {
 public:
  enum class Answer { kEscape, kCancel, kOk, kFill };

  ModalAnswerer() : loopLevel_(QThread::currentThread()->loopLevel()) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(5);
  }

  void Use(Answer answer, const QString& fill = {}) {
    answer_ = answer;
    fill_ = fill;
  }

  // "class: title" of each dialog answered, in order.
  const QStringList& Seen() const { return seen_; }
  const QStringList& Stuck() const { return stuck_; }

 private:
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (dialog == nullptr || QThread::currentThread()->loopLevel() <= loopLevel_) return;
    const int tries = dialog->property("answerTries").toInt();
    dialog->setProperty("answerTries", tries + 1);
    if (tries == 0)
      seen_ << QString::fromLatin1(dialog->metaObject()->className()) + QStringLiteral(": ") + dialog->windowTitle();
    // The answer runs from a timer of its own: a message it brings up has
    // a loop of its own in which this timer, still busy, would not fire.
    QTimer::singleShot(0, dialog, [this, dialog, tries] { Respond(*dialog, tries); });
  }

  void Respond(QDialog& dialog, int tries) {
    if (tries == 0) {
      AnswerFirst(dialog);
      return;
    }
    // Still open: what it was given was refused (and said so, answered
    // meanwhile), or its OK does nothing unchanged.
    if (tries == 1) {
      Cancel(dialog);
      return;
    }
    stuck_ << QString::fromLatin1(dialog.metaObject()->className()) + QStringLiteral(": ") + dialog.windowTitle();
    dialog.done(QDialog::Rejected);
  }

  void AnswerFirst(QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
      AnswerMessage(*box);
      return;
    }
    switch (answer_) {
      case Answer::kEscape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return;
      case Answer::kCancel:
        Cancel(dialog);
        return;
      case Answer::kFill:
        Fill(dialog);
        [[fallthrough]];
      case Answer::kOk:
        Ok(dialog);
        return;
    }
  }

  // A message only ever gets its default answer, or its escape one when
  // the user backs out.
  void AnswerMessage(QMessageBox& box) {
    const bool backOut = answer_ == Answer::kEscape || answer_ == Answer::kCancel;
    QAbstractButton* button = backOut ? box.escapeButton() : box.defaultButton();
    if (button == nullptr && !box.buttons().isEmpty()) button = box.buttons().front();
    if (button != nullptr) {
      button->click();
      return;
    }
    QTest::keyClick(&box, Qt::Key_Escape);
  }

  static QAbstractButton* ButtonOf(QDialog& dialog, QDialogButtonBox::ButtonRole role, const QStringList& texts) {
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
      for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == role && button->isEnabled() && button->isVisibleTo(&dialog)) return button;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      QString text = button->text();
      text.remove(QLatin1Char('&'));
      if (texts.contains(text) && button->isEnabled() && button->isVisibleTo(&dialog)) return button;
    }
    return nullptr;
  }

  static void Ok(QDialog& dialog) {
    if (QAbstractButton* ok = ButtonOf(dialog, QDialogButtonBox::AcceptRole, {"OK", "Ok"})) {
      ok->click();
      return;
    }
    dialog.accept();
  }

  static void Cancel(QDialog& dialog) {
    if (QAbstractButton* cancel = ButtonOf(dialog, QDialogButtonBox::RejectRole, {"Cancel", "Close"})) {
      cancel->click();
      return;
    }
    dialog.reject();
  }

  // Types the text into every field the user could type into, replacing
  // what was there; fields that take only some characters keep what their
  // checks let through, as they would for the user.
  void Fill(QDialog& dialog) {
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
      if (field->isReadOnly() || !field->isEnabledTo(&dialog)) continue;
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(field, Qt::Key_Delete);
      QTest::keyClicks(field, fill_);
    }
    for (QPlainTextEdit* field : dialog.findChildren<QPlainTextEdit*>()) {
      if (field->isReadOnly() || !field->isEnabledTo(&dialog)) continue;
      field->selectAll();
      QTest::keyClick(field, Qt::Key_Delete);
      QTest::keyClicks(field, fill_);
    }
    for (QTextEdit* field : dialog.findChildren<QTextEdit*>()) {
      if (field->isReadOnly() || !field->isEnabledTo(&dialog)) continue;
      field->selectAll();
      QTest::keyClick(field, Qt::Key_Delete);
      QTest::keyClicks(field, fill_);
    }
  }

  int loopLevel_;
  QTimer timer_;
  Answer answer_ = Answer::kEscape;
  QString fill_;
  QStringList seen_;
  QStringList stuck_;
};
