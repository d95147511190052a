/*
 * Finds the open window again by its object name among the owner's children, so no pointer is kept
 * that could dangle once the user closes it.
 */
#include "window/help_window.h"

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const QString kHelpWindowName = QStringLiteral("HelpWindow");

QWidget* NewHelpWindow(QWidget* owner) {
  auto* window = new QWidget(owner, Qt::Window);
  window->setObjectName(kHelpWindowName);
  window->setWindowTitle(QStringLiteral("KOVRA Help"));
  // Closing deletes the window instead of hiding it, so a later call builds a fresh one.
  window->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* browser = new QTextBrowser(window);
  // Links into the page move within it; a web address goes to whatever the
  // desktop has for it.
  browser->setOpenExternalLinks(true);
  layout->addWidget(browser);
  window->resize(760, 640);
  return window;
}

}  // namespace

void ShowHelpWindow(QWidget* owner, const QString& path) {
  // The owner must not be null, since the search starts from it.
  QWidget* window = owner->findChild<QWidget*>(kHelpWindowName, Qt::FindDirectChildrenOnly);
  if (window == nullptr) window = NewHelpWindow(owner);
  window->findChild<QTextBrowser*>()->setSource(QUrl::fromLocalFile(path));
  // A window already open may lie behind others, and show alone would leave it there.
  window->show();
  window->raise();
  window->activateWindow();
}
