#pragma once

class QLabel;
class QWidget;

// A label whose "&" marks the key that focuses its control; a label
// without a control would show the "&" itself.
QLabel* BuddyLabel(const char* text, QWidget* control, QWidget* parent);
