#pragma once

#include <QByteArray>
#include <QKeyEvent>

// What a key types into the command line, as UTF-8. A key with Alt held
// types nothing: Alt with a letter is a menu's letter or no key at all,
// and its letter typed ran whatever command it made (Alt+U and Enter ran
// Undo). Ctrl with Alt is AltGr on some keyboards, which types its
// character.
inline QByteArray TypedKeyText(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers();
  if (held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::ControlModifier)) return {};
  return event.text().toUtf8();
}
