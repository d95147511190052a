#pragma once

#include <functional>

class QUrl;
class QWidget;
class WindowThread;

// Hands a URL to the program the desktop assigns to it; false when none
// took it.
using DesktopUrlOpener = std::function<bool(const QUrl& url)>;

// Fills the platform's document opener with the desktop's: a local file or
// a web address goes to the program the desktop assigns to it, asked on
// the window thread. A local page that the desktop cannot open (no browser)
// is shown in a window of the program's own, over the owner.
void InstallDesktopOpener(WindowThread& window, QWidget* owner, DesktopUrlOpener desktop = {});
void RemoveDesktopOpener();
