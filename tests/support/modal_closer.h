#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QThread>
#include <QTimer>
#include <functional>

// Ends the next modal dialog once its own event loop runs, after letting
// the test look at it: the look returns the end code. Works whichever
// thread asked for the dialog, as long as this thread runs the event loop.
// A dialog may already count as the modal one while it is still being
// shown, and the platform may run timers then; ending it that early would
// leave its loop, started afterwards, waiting for ever. Hence the loop
// level must be deeper than where the closer was made. Made to end every
// modal dialog, it goes on after the first until it is gone.
class ModalCloser {
 public:
  enum class Ends { kTheNext, kEvery };

  explicit ModalCloser(std::function<int(QDialog&)> look, Ends ends = Ends::kTheNext)
      : look_(std::move(look)), loopLevel_(QThread::currentThread()->loopLevel()) {
    QObject::connect(&timer_, &QTimer::timeout, [this, ends] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || QThread::currentThread()->loopLevel() <= loopLevel_) return;
      if (ends == Ends::kTheNext) timer_.stop();
      ++closed_;
      dialog->done(look_(*dialog));
    });
    timer_.start(5);
  }

  int Closed() const { return closed_; }

 private:
  std::function<int(QDialog&)> look_;
  int loopLevel_;
  QTimer timer_;
  int closed_ = 0;
};

// Closes the next modal dialog, a refusal's message box, as its OK would,
// keeping what the message said.
class MessageCloser {
 public:
  MessageCloser()
      : closer_([this](QDialog& dialog) {
          if (auto* box = qobject_cast<QMessageBox*>(&dialog)) text_ = box->text();
          return int(QDialog::Accepted);
        }) {}

  // Empty until a message box was closed.
  const QString& Text() const { return text_; }
  int Closed() const { return closer_.Closed(); }

 private:
  QString text_;
  ModalCloser closer_;
};
