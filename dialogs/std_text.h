#pragma once

#include <QString>
#include <string>

// A UTF-8 text of the dialog data as the widgets show it.
inline QString Text(const std::string& text) { return QString::fromStdString(text); }
