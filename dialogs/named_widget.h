#pragma once

#include <QString>

// The widget with its object name set, which tests and style sheets find it by.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}
