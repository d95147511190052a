/*
 * Gives the frame its keys for stepping through the drawing windows, the list of those windows in
 * the window menu, and a starting folder taken from the current drawing. The list is rebuilt from
 * scratch at each fill, from whatever windows the MDI area then holds.
 */
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>

#include "window/main_frame.h"

namespace {

// Marks the separator as well as the items, so the next fill removes its own entries and leaves
// the rest of the menu alone.
constexpr const char* kWindowListItem = "windowListItem";

}  // namespace

void MainFrame::BuildWindowCycling() {
  const auto cycle = [this](QKeySequence keys, void (QMdiArea::*step)()) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, area_, step);
  };
  cycle(QKeySequence(Qt::CTRL | Qt::Key_F6), &QMdiArea::activateNextSubWindow);
  cycle(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), &QMdiArea::activatePreviousSubWindow);
}

void MainFrame::FillWindowList() {
  if (windowMenu_ == nullptr) return;
  for (QAction* item : windowMenu_->actions()) {
    if (item->objectName() != QLatin1String(kWindowListItem)) continue;
    windowMenu_->removeAction(item);
    delete item;
  }
  const QList<QMdiSubWindow*> windows = area_->subWindowList();
  if (windows.isEmpty()) return;
  QAction* separator = windowMenu_->addSeparator();
  separator->setObjectName(QLatin1String(kWindowListItem));
  int number = 0;
  for (QMdiSubWindow* window : windows) {
    ++number;
    // The first nine are reached by their digit, as in every such list.
    QString title = window->windowTitle();
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Both arguments go in at once, so a "%1" inside a title is not taken for a placeholder. The
    // third window, titled "R&D", becomes "&3 R&&D".
    const QString text =
        (number <= 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2")).arg(QString::number(number), title);
    QAction* item = windowMenu_->addAction(text);
    item->setObjectName(QLatin1String(kWindowListItem));
    item->setCheckable(true);
    item->setChecked(window == area_->activeSubWindow());
    connect(item, &QAction::triggered, this, [this, window] {
      // The window may have closed since the list was filled, so its pointer is only compared
      // until the area is known to hold it.
      if (!area_->subWindowList().contains(window)) return;
      if (window->isMinimized()) window->showNormal();
      area_->setActiveSubWindow(window);
    });
  }
}

std::string MainFrame::StartFolder() const {
  DrawingView* view = ActiveView();
  const QString home = QDir::homePath();
  if (view == nullptr || view->FilePath().empty()) return home.toStdString();
  // "/plans/a.dwg" gives "/plans"; a folder that no longer exists gives way to home.
  const QString folder = QFileInfo(QString::fromStdString(view->FilePath())).absolutePath();
  return QDir(folder).exists() ? folder.toStdString() : home.toStdString();
}
