#pragma once

class QString;
class QWidget;

// Shows a local page (the help page) in a window of the program's own, for
// a desktop that has no browser to take it. One such window stays open and
// is brought forward again with the page asked for.
void ShowHelpWindow(QWidget* owner, const QString& path);
