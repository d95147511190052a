/*
 * Turns an address into a URL, offers it to the desktop on the window thread and falls back to a
 * help window for local files.
 */
#include "window/desktop_opener.h"

#include <QDesktopServices>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <utility>

#include "platform/document_opener.h"
#include "platform/window_thread.h"
#include "window/help_window.h"

void InstallDesktopOpener(WindowThread& window, QWidget* owner, DesktopUrlOpener desktop) {
  if (!desktop) desktop = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  // QPointer becomes null when the widget is destroyed, which the check below relies on.
  SetDocumentOpener([&window, owner = QPointer<QWidget>(owner), desktop = std::move(desktop)](
                        DocumentKind kind, const std::string& address) {
    const QString text = QString::fromStdString(address);
    const QUrl url = kind == DocumentKind::kLocalFile ? QUrl::fromLocalFile(text) : QUrl(text);
    bool opened = false;
    // The lambda writes opened by reference, so Send must return only after running it.
    window.Send([&] {
      opened = desktop(url);
      if (opened || kind != DocumentKind::kLocalFile || owner.isNull()) return;
      ShowHelpWindow(owner, text);
      opened = true;
    });
    return opened;
  });
}

void RemoveDesktopOpener() { SetDocumentOpener({}); }
