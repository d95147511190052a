/*
 * Finds an image for a toolbar button by falling from one source to the next. A name with a dot
 * goes through FileIcon, which takes the first place that yields a readable image; failing that,
 * or without a dot, the drawn icons are asked, and last the label's first two letters are painted.
 */
#include "window/menu_icons.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <functional>
#include <string>

#include "imaging/dib.h"
#include "platform/file_system.h"
#include "platform/program_settings.h"
#include "window/dib_bitmap.h"
#include "window/drawn_icons.h"

namespace {

// "ICON_LINE_16" and "ICON_LINE_24" name one drawing.
QString BaseName(const QString& name) {
  // "ICON_LINE_16" gives "ICON_LINE", while "ICON_LINE" stays whole because "LINE" is not a
  // number.
  qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
  if (underscore < 0) return name;
  bool number = false;
  name.mid(underscore + 1).toInt(&number);
  return number ? name.left(underscore) : name;
}

QPixmap Drawn(QSize size, const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawing code works in a 16 by 16 space whatever the real size: a 24 by 22 button scales it by
  // 1.5 across and 1.375 down.
  painter.scale(size.width() / 16.0, size.height() / 16.0);
  painter.setPen(QPen(Qt::black, 1.2));
  draw(painter);
  return pixmap;
}

// Light grey is the see-through colour of button images.
constexpr QRgb kButtonTransparent = qRgb(192, 192, 192);

QImage ReadButtonImage(const QString& path) {
  CDib dib;
  if (dib.Load(path.toStdString())) return CreateBitmap(dib);
  return QImage(path);
}

QIcon FileIcon(const QString& name, QSize size, const QString& menu_folder) {
  const QString file = QFileInfo(name).fileName();
  // Only the file name is looked up in the menu folder and the search path, so a folder written in
  // the name counts just for the first try.
  QStringList places = {name, QDir(menu_folder).filePath(file)};
  std::string found;
  if (FindFileInPathList(ReadProgramSetting(&ProgramSettings::search_path), &found, file.toStdString()))
    places.push_back(QString::fromStdString(found));
  for (const QString& path : places) {
    const QImage image = ReadButtonImage(path);
    if (image.isNull()) continue;
    QPixmap button(size);
    button.fill(Qt::transparent);
    QPainter painter(&button);
    // Fast scaling keeps pixel colours exact. Smoothing would blend the grey into its neighbours,
    // and those edge pixels would no longer match the transparent colour.
    DrawTransparentBitmap(painter, image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation), 0, 0,
                          kButtonTransparent);
    painter.end();
    return QIcon(button);
  }
  return {};
}

}  // namespace

QIcon MenuButtonIcon(const QString& bitmap_name, const QString& label, QSize size, const QString& menu_folder) {
  if (bitmap_name.contains(QLatin1Char('.'))) {
    QIcon icon = FileIcon(bitmap_name, size, menu_folder);
    if (!icon.isNull()) return icon;
  }
  QIcon drawn = DrawnIcon(BaseName(bitmap_name), size);
  if (!drawn.isNull()) return drawn;
  QString letters = label.left(2);
  return QIcon(Drawn(size, [letters](QPainter& painter) {
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, letters);
  }));
}
