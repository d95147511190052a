/*
 * Paints what lies over the copied picture: the preview group, the snap marker, and the cursor
 * with its drag object and rubber band. Each method draws on the current target and returns when
 * there is none. Marker and cursor colours are derived from the background, and their outlines go
 * through one stroking helper. A keeper object in each method restores the painter's state on
 * every way out.
 */
#include "display/color_table.h"
#include "display/cursor_overlay.h"
#include "display/display_surface.h"
#include "display/drag_object.h"
#include "window/screen_device.h"
#include "window/screen_device_colors.h"
#include "platform/program_settings.h"

namespace {

// The painter's operation, pen and brush, put back when the overlay is done.
class PainterStateKeeper {
 public:
  // The pen and brush are copied here because the painter's own change while the overlay is drawn.
  // Clip and font are not kept, so code under a keeper must leave them alone.
  explicit PainterStateKeeper(QPainter& painter)
      : painter_(painter), mode_(painter.compositionMode()), pen_(painter.pen()), brush_(painter.brush()) {}
  ~PainterStateKeeper() {
    painter_.setCompositionMode(mode_);
    painter_.setPen(pen_);
    painter_.setBrush(brush_);
  }
  // A copy would restore the same painter a second time, at a moment nobody chose.
  PainterStateKeeper(const PainterStateKeeper&) = delete;
  PainterStateKeeper& operator=(const PainterStateKeeper&) = delete;
  const QBrush& Brush() const { return brush_; }

 private:
  QPainter& painter_;
  QPainter::CompositionMode mode_;
  QPen pen_;
  QBrush brush_;
};

}  // namespace

// The target must not be null, which the callers check. Each line is drawn before the next is
// converted, because ToPixels reuses one buffer.
void FcMFCDisplayDevice::StrokePolylines(const std::vector<std::vector<FcDevicePoint>>& polylines, const QPen& pen) {
  target_->setPen(pen);
  for (const auto& line : polylines) {
    const std::vector<QPoint>& pixels = ToPixels(line.data(), static_cast<int>(line.size()));
    target_->drawPolyline(pixels.data(), static_cast<int>(pixels.size()));
  }
}

void FcMFCDisplayDevice::DrawPreviewGroup(FcDisplaySurface* surface) {
  // The group is handed the surface and not this device, so the surface has to be bound to this
  // device.
  if (target_ == nullptr || surface == nullptr || surface->GetDevice() != this) return;
  FcDsGroupEnts& preview = surface->GetPreviewGroup();
  if (preview.IsEmpty()) return;
  PainterStateKeeper keep(*target_);
  // The target is the window's painter, not the buffer's: it has none of
  // the device's pen yet.
  SelectPenAndBrush();
  preview.Draw(*surface);
}

void FcMFCDisplayDevice::DrawSnapMarker() {
  if (target_ == nullptr || snapMarkerKind == 0) return;
  const ProgramSettings& settings = GetProgramSettings();
  const FcOverlayShape shape = SnapMarkerShape(snapMarkerKind, snapMarkerX, snapMarkerY, settings.snap_marker_size);
  if (shape.polylines.empty() && shape.circleRadius <= 0) return;
  const FcColorRef background = BackgroundColor();
  PainterStateKeeper keep(*target_);
  const QPen pen(ToQColor(SnapMarkerColor(settings.osnap_color, background)), 2, Qt::SolidLine, Qt::RoundCap,
                 Qt::RoundJoin);
  StrokePolylines(shape.polylines, pen);
  if (shape.circleRadius > 0) {
    target_->setBrush(Qt::NoBrush);
    const int r = shape.circleRadius;
    target_->drawEllipse(QRect(ToPixel(shape.circleCentre.x - r, shape.circleCentre.y + r), QSize(2 * r, 2 * r)));
  }
}

void FcMFCDisplayDevice::DrawCursor(FcDisplaySurface* surface) {
  if (target_ == nullptr) return;
  const ProgramSettings& settings = GetProgramSettings();
  const FcColorRef background = BackgroundColor();
  PainterStateKeeper keep(*target_);
  // The adjusted colour is written back to the field, so the next call starts from it.
  cursorColor = ContrastCursorColor(cursorColor, background);
  const QPen cursorPen(ToQColor(cursorColor), 0);
  target_->setPen(cursorPen);
  target_->setBrush(QBrush(ToQColor(cursorColor)));
  if (dragPreview != nullptr) {
    dragPreview->Draw(surface, cursorPoint);
    // The filled brush was for the drag object. Without one it stays selected until the keeper
    // restores it, which does not show, as drawPolyline fills nothing.
    target_->setBrush(keep.Brush());
  }

  const double angle = cursorSettings.angle;
  const FcDevicePoint cursor{cursorX, cursorY};
  const auto ends = CrossHairEnds(cursor, crossHairArm, angle);
  const std::vector<FcDevicePolyline> crossHair{{ends[0], ends[1]}, {ends[2], ends[3]}};
  // Kind 1 is cross hair and box, 2 the box alone, 3 the cross hair unless the band style is 3 to
  // 5. Other kinds draw no cursor, but the rubber band below is still considered.
  switch (cursorKind) {
    case 1: {
      const int thickness = settings.cursor_thickness;
      // A thickness of 3 gives a round-ended pen three wide; 1 or less keeps the one-pixel pen.
      // The box passes its own pen, so the thickness does not carry over.
      StrokePolylines(crossHair, thickness > 1 ? SolidPen(ToQColor(cursorColor), thickness) : cursorPen);
      StrokePolylines({BoxOutline(cursor, settings.select_box_size)}, cursorPen);
      break;
    }
    case 2:
      StrokePolylines({BoxOutline(cursor, settings.select_box_size)}, cursorPen);
      break;
    case 3: {
      if (bandStyle < 3 || bandStyle > 5) StrokePolylines(crossHair, cursorPen);
      if (settings.apbox != 0 && cursorSettings.objectSnap) {
        StrokePolylines({BoxOutline(cursor, settings.snap_box_size)}, cursorPen);
      }
      break;
    }
    default:
      break;
  }

  const FcRubberBand band =
      RubberBand(bandStyle, {bandAnchorX, bandAnchorY}, cursor, cursorKind, angle, cursorSettings.ortho);
  if (band.points.empty()) return;
  const QColor bandColor = ToQColor(RubberBandColor(background));
  StrokePolylines({band.points}, band.dotted ? DottedPen(bandColor) : QPen(bandColor, 0));
}
