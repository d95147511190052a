#pragma once

#include <typeinfo>
#include <vector>

class CModalDialog;
class QWidget;

// Shows the dialog modally with the widget that belongs to its type and
// returns its end code; a dialog without a widget is cancelled. Window
// thread only.
int ShowModalDialog(CModalDialog& dialog, QWidget* parent);

// The dialog types that have a widget, for whatever must reach them all.
std::vector<const std::type_info*> ShownDialogTypes();
