/*
 * Locking also takes the context menu away, and SetColors starts from the current palette, so a
 * colour not given stays as it was.
 */
#include "dialogs/edit_ex.h"

CEditEx::CEditEx(QWidget* parent) : QLineEdit(parent) {}

void CEditEx::SetLocked(bool locked) {
  setReadOnly(locked);
  setContextMenuPolicy(locked ? Qt::NoContextMenu : Qt::DefaultContextMenu);
}

void CEditEx::SetColors(const QColor& background, const QColor& text) {
  QPalette colors = palette();
  if (background.isValid()) colors.setColor(QPalette::Base, background);
  if (text.isValid()) colors.setColor(QPalette::Text, text);
  setPalette(colors);
}
