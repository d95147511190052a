/*
 * Finds the object snap under the cursor, leaves its kind and pixel on the display device for the
 * marker, and names it in a tooltip near the cursor.
 */
#include <QToolTip>

#include "display/display_device.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "platform/program_settings.h"
#include "shell/object_snap.h"
#include "window/drawing_view.h"

void DrawingView::ShowSnapMarker() {
  FcDisplaySurface& surface = Surface();
  FcDisplayDevice* device = surface.GetDevice();
  if (device == nullptr) return;
  FcPoint2d point;
  int mode = 0;
  // The command thread's drawing and view may only be read from while it
  // waits or is idle.
  const bool found =
      DrawingIsQuiet() && surface.GetView() != nullptr && core_.FindSnapPoint(WorldAt(cursor_), point, mode);
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (found) surface.GetView()->WorldToDevice(point.x, point.y, &x, &y);
  const std::int32_t kind = found ? mode : 0;
  // With no snap before or now the position does not count, so plain cursor moves queue no repaint
  // here.
  const bool moved =
      device->snapMarkerKind != kind || (kind != 0 && (device->snapMarkerX != x || device->snapMarkerY != y));
  device->snapMarkerKind = kind;
  device->snapMarkerX = x;
  device->snapMarkerY = y;
  const QString tip = QString::fromStdString(SnapMarkerName(kind));
  // The tip is shown only when its text changes, so moving about on one snap does not set it
  // again.
  if (tip != snapTip_) {
    snapTip_ = tip;
    if (tip.isEmpty()) {
      QToolTip::hideText();
    } else {
      const int offset = GetProgramSettings().snap_box_size + 2;
      QToolTip::showText(mapToGlobal((cursor_ + QPointF(offset, offset)).toPoint()), tip, this);
    }
  }
  if (moved) update();
}
