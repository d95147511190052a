/*
 * Paints the grid dots and the coordinate system icon on the device's current target. Helpers work
 * out the geometry in device coordinates from the drawing's settings and the surface's view, and
 * the methods here turn it into pixels. Black is chosen on a bright background and white
 * otherwise, so that the marks stand out. Outside a pass, or without a view, both methods return
 * at once.
 */
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include "database/graph.h"
#include "display/color_table.h"
#include "display/display_surface.h"
#include "display/grid_and_ucs_icon.h"
#include "window/screen_device.h"
#include "window/screen_device_colors.h"

namespace {

QFont LabelFont() {
  QFont font(QStringLiteral("sans-serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(18);
  font.setWeight(QFont::Normal);
  return font;
}

}  // namespace

void FcMFCDisplayDevice::DrawGrid(FcGraph* drawing, FcDisplaySurface* surface) {
  if (target_ == nullptr || drawing == nullptr || surface == nullptr || surface->GetView() == nullptr) return;
  const std::vector<FcDevicePoint> dots = GridDots(drawing->GetSysVars(), *surface->GetView());
  const FcColorRef dotColor = IsBrightColor(BackgroundColor()) ? kBlackRgb : kWhiteRgb;
  // The dot colour goes in as an argument, so the device's own colour and pen stay as they were.
  for (const FcDevicePoint& dot : dots) SetTargetPixel(dot.x, dot.y, dotColor);
}

void FcMFCDisplayDevice::DrawUcsIcon(FcGraph* drawing, FcDisplaySurface* surface) {
  if (target_ == nullptr || drawing == nullptr || surface == nullptr || surface->GetView() == nullptr) return;
  // Fonts need the running GUI application; without one (headless use) the
  // icon is drawn without its labels.
  const bool withText = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  const QFont font = withText ? LabelFont() : QFont();
  // Both sizes stay 0 without text, and the icon's shape is then worked out with no room for
  // letters.
  int letterWidth = 0;
  int letterHeight = 0;
  if (withText) {
    const QFontMetrics metrics(font);
    letterWidth = metrics.horizontalAdvance(QStringLiteral("W"));
    letterHeight = metrics.height();
  }
  const FcUcsIconShape icon =
      UcsIconShape(drawing->GetSysVars(), *surface->GetView(), width, height, letterWidth, letterHeight);

  const QColor textColor = ToQColor(IsBrightColor(BackgroundColor()) ? kBlackRgb : kWhiteRgb);
  target_->save();
  target_->setBrush(Qt::NoBrush);
  StrokePolylines(icon.polylines, QPen(textColor, 0));
  if (icon.originCircle) {
    // Device y grows upward, so the top edge is y + 5. With height 100 and origin (20, 20) the
    // square starts at pixel (15, 75) and is centred on pixel (20, 80).
    target_->drawEllipse(QRect(ToPixel(icon.origin.x - 5, icon.origin.y + 5), QSize(10, 10)));
  }
  if (withText) {
    target_->setFont(font);
    target_->setBackgroundMode(Qt::TransparentMode);
    for (const FcIconLabel& label : icon.labels) {
      const QPoint topLeft = ToPixel(label.topLeft.x, label.topLeft.y);
      target_->drawText(QRect(topLeft, QSize(4 * letterWidth, 2 * letterHeight)), Qt::AlignLeft | Qt::AlignTop,
                        QString::fromLatin1(label.text.c_str()));
    }
  }
  target_->restore();
}
