#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

// Runs the event loop until done, each turn woken by the events that may
// make it so (a queued report of the command thread, a menu's timer); a
// loop that slept between looks paid its sleep on every wait. False when
// done never comes within the timeout, so that a fault fails the case
// instead of stopping the test; a timer wakes the last turn.
template <typename Done>
[[nodiscard]] bool EventsUntil(Done done, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}
