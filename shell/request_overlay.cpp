#include "shell/request_overlay.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/matrix2d.h"
#include "database/graph.h"
#include "display/display_surface.h"
#include "display/drag_object.h"
#include "display/view_transform.h"
#include "shell/input_request.h"

namespace {

FcDevicePoint ToDevice(FcDisplaySurface& surface, const FcPoint2d& world) {
  FcDevicePoint device;
  if (const FcViewTransform* view = surface.GetView()) view->WorldToDevice(world.x, world.y, &device.x, &device.y);
  return device;
}

// How far from the device's origin a band's anchor may lie: further out a
// conversion holds each coordinate at the end of the device's range on its
// own, which turns the line to the cursor.
constexpr double kAnchorReach = 1 << 30;

FcPoint2d DevicePlace(const FcViewTransform& view, const FcPoint2d& world) {
  const FcMatrix2d& m = view.forward;
  return {m.a * world.x + m.b * world.y + m.c, m.d * world.x + m.e * world.y + m.f};
}

// The anchor of a line band from a base point far off the screen: the
// point where the line from the cursor to the base comes within reach, so
// that the band keeps its direction. A box keeps its sides and a squared
// band its axis with each coordinate held on its own.
FcDevicePoint BandAnchor(const FcDisplaySurface& surface, const FcPoint2d& base, bool line) {
  const FcViewTransform* view = surface.GetView();
  const FcDisplayDevice* device = surface.GetDevice();
  if (view == nullptr || device == nullptr) return {};
  const FcPoint2d far = DevicePlace(*view, base);
  const FcPoint2d cursor = DevicePlace(*view, device->cursorPoint);
  double t = 1.0;
  const auto pull = [&t](double to, double from) {
    if (std::fabs(to) <= kAnchorReach || std::fabs(from) >= kAnchorReach) return;
    t = std::min(t, (std::copysign(kAnchorReach, to) - from) / (to - from));
  };
  if (line && !device->cursorSettings.ortho) {
    pull(far.x, cursor.x);
    pull(far.y, cursor.y);
  }
  if (t == 1.0) return {RoundToDevice(far.x), RoundToDevice(far.y)};
  return {RoundToDevice(cursor.x + t * (far.x - cursor.x)), RoundToDevice(cursor.y + t * (far.y - cursor.y))};
}

FcPoint2d Converted(const FcDisplaySurface& surface, FcPoint2d p, bool toWorld) {
  if (const FcGraph* drawing = surface.GetOwner()) {
    const FcSystemVar& vars = drawing->GetSysVars();
    TransformPoint(toWorld ? vars.UcsToWorld : vars.WorldToUcs, p);
  }
  return p;
}

}  // namespace

void RequestOverlay::Show(FcDisplaySurface& surface, const InputRequest& request, const FcPoint2d& cursor) {
  End();
  surface_ = &surface;
  FcDragObject* drag = request.dragObject;
  const bool onCursor = drag != nullptr && drag->mode == 0;
  hasBand_ = request.hasBase != 0;
  bandBase_ = Converted(surface, request.basePoint, true);
  if (FcDisplayDevice* device = surface.GetDevice()) {
    device->bandStyle = hasBand_ ? request.rubberBand : kBandNone;
    device->dragPreview = onCursor ? drag : nullptr;
  }
  if (!onCursor) drag_ = drag;
  MoveCursor(cursor);
}

void RequestOverlay::FollowView() {
  if (surface_ == nullptr || !hasBand_) return;
  FcDisplayDevice* device = surface_->GetDevice();
  if (device == nullptr) return;
  const bool line = device->bandStyle == kBandLine || device->bandStyle == kBandDottedLine;
  const FcDevicePoint anchor = BandAnchor(*surface_, bandBase_, line);
  device->bandAnchorX = anchor.x;
  device->bandAnchorY = anchor.y;
}

void RequestOverlay::PlaceCursor(FcDisplaySurface& surface, const FcPoint2d& cursor) {
  FcDisplayDevice* device = surface.GetDevice();
  if (device == nullptr) return;
  const FcDevicePoint at = ToDevice(surface, cursor);
  device->cursorX = at.x;
  device->cursorY = at.y;
  device->cursorPoint = cursor;
}

bool RequestOverlay::MoveCursor(const FcPoint2d& cursor) {
  if (surface_ == nullptr) return false;
  PlaceCursor(*surface_, cursor);
  FollowView();
  if (drag_ == nullptr) return false;
  return Preview(Converted(*surface_, cursor, false), 0);
}

void RequestOverlay::TrackPoint(const FcPoint2d& ucsPoint) {
  if (surface_ == nullptr || drag_ == nullptr || drag_->mode != 2) return;
  Preview(ucsPoint, 1);
}

bool RequestOverlay::Preview(const FcPoint2d& ucsPoint, int extra) {
  previewPoint_ = ucsPoint;
  slice_ = FcPreviewSlice{};
  // A tracking preview changes its own state on every call, so it is never
  // drawn in parts.
  slice_.limit = drag_->mode == 1 ? kItemsPerSlice : INT_MAX;
  return surface_->DragPreviewSlice(drag_, ucsPoint, extra, slice_);
}

bool RequestOverlay::Continue() {
  if (!Unfinished()) return false;
  surface_->DragPreviewSlice(drag_, previewPoint_, 0, slice_);
  return slice_.unfinished;
}

void RequestOverlay::End() {
  if (surface_ != nullptr) {
    surface_->ClearPreview();
    if (FcDisplayDevice* device = surface_->GetDevice()) {
      device->bandStyle = kBandNone;
      device->dragPreview = nullptr;
    }
  }
  surface_ = nullptr;
  drag_ = nullptr;
  hasBand_ = false;
  slice_ = FcPreviewSlice{};
}
