#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "core/geometry_basics.h"
#include "display/builder_support.h"
#include "display/clipping.h"
#include "display/display_surface.h"
#include "display/primitive_builders.h"
#include "display/view_transform.h"

// A point far off the screen converts with each coordinate held at the end
// of the device's range on its own, which turns any line through it: what
// may leave the window is clipped in world units before it is converted.

namespace {

// Beyond this many pixels from the device's origin a circle's centre and
// radius are no longer numbers the device draws faithfully.
constexpr double kDeviceReach = 4194304.0;
// A piece of a circle too large for the device is nearly straight across
// the window: this many chords leave it far flatter than a pixel.
constexpr int kFarArcChords = 64;

FcDevicePoint ToDevice(const FcViewTransform& view, const FcPoint2d& p) {
  FcDevicePoint d;
  view.WorldToDevice(p.x, p.y, &d.x, &d.y);
  return d;
}

bool InsideWindow(const FcClipWindow& w, const FcPoint2d& p) {
  return p.x >= w.xmin && p.x <= w.xmax && p.y >= w.ymin && p.y <= w.ymax;
}

void DrawClippedPolyline(FcDisplaySurface& surface, const FcPoint2d* points, int count) {
  if (points == nullptr || count < 2) return;
  FcDisplayDevice& device = *surface.GetDevice();
  std::vector<FcDevicePoint> run;
  const auto flush = [&] {
    if (run.size() >= 2) device.Polyline(run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  ForEachVisibleSegment(SurfaceView(surface), points, static_cast<std::size_t>(count),
                        [&](const FcDevicePoint& a, const FcDevicePoint& b, bool continues) {
                          if (!continues) {
                            flush();
                            run.push_back(a);
                          }
                          run.push_back(b);
                        });
  flush();
}

bool FitsDevice(const FcViewTransform& view, const FcPoint2d& centre, double radius) {
  const FcMatrix2d& m = view.forward;
  const double x = m.a * centre.x + m.b * centre.y + m.c;
  const double y = m.d * centre.x + m.e * centre.y + m.f;
  const double r = view.WorldLengthToDevice(radius);
  return std::fabs(x) + r < kDeviceReach && std::fabs(y) + r < kDeviceReach;
}

// The directions from c under which the window is seen, from <= to; false
// when c lies in the window.
bool WindowSpan(const FcClipWindow& w, const FcPoint2d& c, double& from, double& to) {
  if (InsideWindow(w, c)) return false;
  const double middle = std::atan2((w.ymin + w.ymax) / 2 - c.y, (w.xmin + w.xmax) / 2 - c.x);
  double low = 0.0;
  double high = 0.0;
  const FcPoint2d corners[4] = {{w.xmin, w.ymin}, {w.xmax, w.ymin}, {w.xmax, w.ymax}, {w.xmin, w.ymax}};
  for (const FcPoint2d& corner : corners) {
    double turn = std::atan2(corner.y - c.y, corner.x - c.x) - middle;
    if (turn > kPi) turn -= kTwoPi;
    if (turn < -kPi) turn += kTwoPi;
    low = std::min(low, turn);
    high = std::max(high, turn);
  }
  from = middle + low;
  to = middle + high;
  return true;
}

void DrawArcPiece(FcDisplaySurface& surface, const FcPoint2d& centre, double radius, double from, double to) {
  if (!(to > from)) return;
  FcPoint2d points[kFarArcChords + 1];
  const double step = (to - from) / kFarArcChords;
  for (int i = 0; i <= kFarArcChords; ++i) {
    const double angle = from + step * i;
    points[i] = {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
  }
  DrawClippedPolyline(surface, points, kFarArcChords + 1);
}

// The arc from start counterclockwise to end (the whole circle when they
// are the same direction), drawn as chords where it faces the window.
void DrawFarArc(FcDisplaySurface& surface, const FcPoint2d& centre, double radius, double start, double end) {
  double from = 0.0;
  double to = 0.0;
  if (!WindowSpan(SurfaceView(surface).Window(), centre, from, to)) return;
  NormalizeAngle(start);
  NormalizeAngle(end);
  if (end <= start) end += kTwoPi;
  while (from < start) {
    from += kTwoPi;
    to += kTwoPi;
  }
  while (from >= start + kTwoPi) {
    from -= kTwoPi;
    to -= kTwoPi;
  }
  DrawArcPiece(surface, centre, radius, from, std::min(to, end));
  DrawArcPiece(surface, centre, radius, start, std::min(to - kTwoPi, end));
}

}  // namespace

void DragDrawLine(FcDisplaySurface* surface, const FcPoint2d& p1, const FcPoint2d& p2) {
  if (surface == nullptr || surface->GetDevice() == nullptr) return;
  int codes[2];
  FcDevicePoint a;
  FcDevicePoint b;
  if (!SurfaceView(*surface).ClipSegmentToDevice(codes, p1, p2, a, b)) return;
  surface->GetDevice()->MoveTo(a.x, a.y);
  surface->GetDevice()->LineTo(b.x, b.y);
}

void DragDrawCircle(FcDisplaySurface* surface, const FcPoint2d& centre, double radius) {
  if (surface == nullptr || surface->GetDevice() == nullptr) return;
  const FcViewTransform& view = SurfaceView(*surface);
  if (!FitsDevice(view, centre, radius)) {
    DrawFarArc(*surface, centre, radius, 0.0, 0.0);
    return;
  }
  const FcDevicePoint c = ToDevice(view, centre);
  surface->GetDevice()->Circle(c.x, c.y, view.WorldLengthToPixels(radius));
}

void DragDrawArc(FcDisplaySurface* surface, const FcPoint2d& centre, double radius, double startAngle,
                 double endAngle) {
  if (surface == nullptr || surface->GetDevice() == nullptr) return;
  const FcViewTransform& view = SurfaceView(*surface);
  if (!FitsDevice(view, centre, radius)) {
    DrawFarArc(*surface, centre, radius, startAngle, endAngle);
    return;
  }
  const FcDevicePoint c = ToDevice(view, centre);
  surface->GetDevice()->Arc(c.x, c.y, view.WorldLengthToPixels(radius), startAngle, endAngle);
}

void DrawPolylineDirect(FcDisplaySurface* surface, const FcPoint2d* points, int count) {
  if (surface == nullptr || surface->GetDevice() == nullptr) return;
  DrawClippedPolyline(*surface, points, count);
}

void DragDrawPolyline(FcDisplaySurface* surface, const FcPoint2d* points, int count) {
  if (surface == nullptr || surface->GetDevice() == nullptr || points == nullptr || count <= 0) return;
  const FcViewTransform& view = SurfaceView(*surface);
  const FcClipWindow window = view.Window();
  std::vector<FcDevicePoint> device;
  bool inside = true;
  for (int i = 0; i < count && inside; ++i) inside = InsideWindow(window, points[i]);
  if (inside) {
    device.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) device.push_back(ToDevice(view, points[i]));
  } else if (!view.ClipPolygonToDevice(std::span(points, static_cast<std::size_t>(count)), device)) {
    return;
  }
  surface->GetDevice()->Polygon(device.data(), static_cast<int>(device.size()));
}
