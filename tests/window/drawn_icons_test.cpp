#include "window/drawn_icons.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include "tests/support/gui_application.h"

namespace {

// The icon at 16 pixels as it shows on a light toolbar.
QImage OnToolbar(const QString& name) {
  QImage shown(16, 16, QImage::Format_RGB32);
  shown.fill(Qt::white);
  QPainter painter(&shown);
  DrawnIcon(name, QSize(16, 16)).paint(&painter, shown.rect());
  return shown;
}

// Pixels a person sees differ: a clear step in lightness, not the faint
// edge of a line moved by a fraction of a pixel.
int ClearlyDifferentPixels(const QImage& a, const QImage& b) {
  int different = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96) ++different;
  return different;
}

// Buttons that sit side by side on a toolbar and draw alike are told apart
// at the small size by more than a few pixels.
TEST(DrawnIcons, NeighbouringButtonsDifferClearlyAtSixteenPixels) {
  GuiApplication();
  const QStringList pairs[] = {{"ICON_CHAMFER", "ICON_FILLET"},   {"ICON_TRIM", "ICON_EXTEND"},
                               {"ICON_DIMLINEAR", "ICON_DIMALIGNED"}, {"ICON_DIMRADIUS", "ICON_DIMDIAMETER"},
                               {"ICON_DIMBASELINE", "ICON_DIMCONTINUE"}, {"ICON_MOVE", "ICON_COPY"}};
  for (const QStringList& pair : pairs)
    EXPECT_GE(ClearlyDifferentPixels(OnToolbar(pair[0]), OnToolbar(pair[1])), 12)
        << pair[0].toStdString() << " and " << pair[1].toStdString();
}

}  // namespace
