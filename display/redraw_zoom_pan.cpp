#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "database/graph.h"
#include "display/display_surface.h"
#include "display/progress_steps.h"
#include "display/redraw_slices.h"
#include "display/redraw_stop_check.h"
#include "display/thread_counts.h"
#include "display/view_transform.h"
#include "platform/program_settings.h"

namespace {

using Clock = std::chrono::steady_clock;

// Read by the command threads' redraws, set by whoever tunes it.
std::atomic<std::chrono::milliseconds::rep> stopCheckInterval{75};

// The largest chord height, in pixels, that still draws a curve as round:
// about where a chord's middle first lands on another pixel than the curve.
constexpr double kUnseenChordPixels = 0.5;

// How far a pan's scale may stray, relatively, and its moves from whole
// device units, added up, for the moved scene to show what a whole redraw
// would.
constexpr double kSameScaleSlack = 1e-12;
constexpr double kWholeUnitSlack = 1e-3;
// A move this far uncovers every device there is.
constexpr double kFarShift = 1e6;
// Geometry just outside what a pan redraws may still ink it, rounded onto
// the next pixel.
constexpr double kUncoveredMarginPixels = 2.0;
// The border of a picture where its drawing met the edges of the view: a
// polygon clipped there is outlined along the edge, and a line clipped
// there steps from its clipped end, so the border is drawn again.
constexpr int kClippedBorderPixels = 2;

// Scales one axis of a window about the point p, keeping p where it is on
// the screen. A window without extent on the axis stays as it is.
void ZoomAxisAbout(double p, double factor, double& low, double& high) {
  const double width = high - low;
  if (width == 0.0) return;
  const double centre = (low + high) / 2;
  const double half = width * factor / 2;
  const double relative = (p - centre) / width * 2;
  low = p - half * relative - half;
  high = p - half * relative + half;
}

bool IsFiniteMatrix(const FcMatrix2d& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) && std::isfinite(m.e) &&
         std::isfinite(m.f);
}

// Whether the view, changed, still has a window to show: zoomed in past
// the precision of its coordinates it has no extent left, and the view
// would keep the maps of the window before it; zoomed out or panned past
// the range of the numbers its maps turn to NaN. Either way it is not
// taken and the view stays as it is.
template <typename Change>
bool ChangeKeepsWindow(const FcViewTransform* view, Change change) {
  FcViewTransform trial = view != nullptr ? *view : FcViewTransform{};
  trial.previous = nullptr;
  change(trial);
  if (!(trial.x1 > trial.x0 && trial.y1 > trial.y0)) return false;
  trial.Update();
  return IsFiniteMatrix(trial.forward) && IsFiniteMatrix(trial.inverse);
}

// Small drawings redraw faster than a progress bar can be shown.
bool ShowsRedrawProgress(int groupCount) {
  return OnWindowThread() && groupCount > GetProgramSettings().redraw_progress_threshold;
}

// The end of a full redraw: the highlighted groups over all the others,
// then the grips and the temporary group.
// Draws every group but the highlighted ones, which go last, over the rest;
// answers how many are highlighted and where the first of them stands.
struct HighlightedGroups {
  int count = 0;
  std::size_t first = 0;
};

template <class DrawGroup>
HighlightedGroups DrawUnhighlighted(const FcRedrawSlices::Groups& groups, DrawGroup drawGroup) {
  HighlightedGroups highlighted;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    FcDsGroupEnts* group = groups[i].get();
    if (group == nullptr) continue;
    if (group->highlighted) {
      if (highlighted.count++ == 0) highlighted.first = i;
      continue;
    }
    drawGroup(*group);
  }
  return highlighted;
}

void DrawHighlightedAndOverlays(FcDisplaySurface& surface, const FcRedrawSlices::Groups& groups,
                                std::size_t firstHighlighted, int highlighted, FcProgressSteps& progress, int& done) {
  FcDisplayDevice& device = *surface.GetDevice();
  surface.KeepScene();
  if (highlighted > 0) {
    device.BeginHighlight();
    for (std::size_t i = firstHighlighted; i < groups.size() && highlighted > 0; ++i) {
      FcDsGroupEnts* group = groups[i].get();
      if (group == nullptr || !group->highlighted) continue;
      group->Draw(surface);
      --highlighted;
      progress.Advance(++done);
    }
    device.EndHighlight();
  }
  FcDsGroupEnts& grips = surface.GetGripGroup();
  if (!grips.IsEmpty()) grips.Draw(surface);
  FcDsGroupEnts& temporary = surface.GetTemporaryGroup();
  if (temporary.IsEmpty()) return;
  device.BeginXor();
  temporary.Draw(surface);
  device.EndXor();
}

// Drawn over the whole view after the list: they stand where the view
// puts them.
void DrawGridAndUcsIcon(FcDisplaySurface& surface) {
  FcGraph* owner = surface.GetOwner();
  if (owner == nullptr) return;
  FcDisplayDevice& device = *surface.GetDevice();
  const FcSystemVar& vars = owner->GetSysVars();
  if (vars.gridmode != 0) device.DrawGrid(owner, &surface);
  if (vars.ucsicon == 1 || vars.ucsicon == 3) device.DrawUcsIcon(owner, &surface);
}

}  // namespace

std::chrono::milliseconds RedrawStopCheckInterval() { return std::chrono::milliseconds(stopCheckInterval.load()); }

void SetRedrawStopCheckInterval(std::chrono::milliseconds interval) { stopCheckInterval.store(interval.count()); }

// Scales the window about its centre; a factor that is not above 0 leaves
// its axis alone.
void ScaleWindow(FcViewTransform& view, double fx, double fy) {
  if (fx > 0.0) {
    const double centre = (view.x0 + view.x1) / 2;
    const double half = (view.x1 - view.x0) * fx / 2;
    view.x0 = centre - half;
    view.x1 = centre + half;
  }
  if (fy > 0.0) {
    const double centre = (view.y0 + view.y1) / 2;
    const double half = (view.y1 - view.y0) * fy / 2;
    view.y0 = centre - half;
    view.y1 = centre + half;
  }
}

void FcDisplaySurface::RequestRedrawStop(FcPendingInput input) {
  pendingInput_.fetch_or(static_cast<int>(input));
}

// A redraw that new input overtakes gives up so that the view can start
// again for that input. The view raises the pending-input flag from its
// event handler (there is no message queue to peek at); the redraw takes
// the flag of its own mode.
bool FcDisplaySurface::ShouldStopRedraw() {
  const int bit = static_cast<int>(interactiveMode == 1 ? FcPendingInput::kMouseMove : FcPendingInput::kMouseWheel);
  return (pendingInput_.fetch_and(~bit) & bit) != 0;
}

void FcDisplaySurface::Redraw() {
  if (busy || offscreen || device_ == nullptr) return;
  const bool full = interactiveMode == 0 && !gripsOnly;
  // Grips alone draw over the scene and leave it as it was.
  if (interactiveMode != 0 || !gripsOnly) sceneKept_ = false;
  const int count = LiveGroupCount();
  const int threadCount = full ? RedrawThreadCount(redrawThreads, count) : 0;
  std::optional<FcProgressSteps> slicedProgress;
  if (threadCount >= 2 && device_->DrawsInSlices()) {
    slicedProgress.emplace(ShowsRedrawProgress(count), "Redrawing", count);
  }
  // Painted before the pass takes the device's lock: meanwhile the window
  // presents the picture it has rather than wait for the new one.
  FcRedrawSlices slices(*this, groups_, slicedProgress ? threadCount : 0);
  device_->BeginPaint({}, gripsOnly ? 0 : 1);
  if (interactiveMode != 0) {
    DrawGroupsInteractive();
  } else if (gripsOnly) {
    if (!gripGroup_.IsEmpty()) gripGroup_.Draw(*this);
    gripsOnly = false;
  } else if (slices.Painted()) {
    if (!viewUnchanged) {
      viewUnchanged = true;
      gripGroup_.InvalidateDeviceCaches();
      temporaryGroup_.InvalidateDeviceCaches();
    }
    int done = slices.LayOn(*device_);
    slicedProgress->Advance(done);
    DrawHighlightedAndOverlays(*this, groups_, slices.FirstHighlighted(), slices.HighlightedCount(), *slicedProgress,
                               done);
  } else {
    slicedProgress.reset();
    DrawGroupsFull();
  }
  DrawGridAndUcsIcon(*this);
  device_->EndPaint();
  gripsChanged = false;
  viewUnchanged = true;
}

void FcDisplaySurface::KeepScene() {
  if (device_ == nullptr || view_ == nullptr) return;
  device_->KeepScene();
  sceneForward_ = view_->forward;
  sceneDrift_ = {};
  sceneKept_ = true;
}

FcPoint2d FcDisplaySurface::SceneMove() const {
  const FcMatrix2d& now = view_->forward;
  const FcMatrix2d& then = sceneForward_;
  // Measured in the middle of the view, where the two maps differ least.
  const double x = (view_->x0 + view_->x1) / 2;
  const double y = (view_->y0 + view_->y1) / 2;
  return {(now.a * x + now.b * y + now.c) - (then.a * x + then.b * y + then.c),
          (now.d * x + now.e * y + now.f) - (then.d * x + then.e * y + then.f)};
}

std::optional<FcDevicePoint> FcDisplaySurface::SceneShift() const {
  if (!sceneKept_ || view_ == nullptr) return std::nullopt;
  const FcMatrix2d& now = view_->forward;
  const FcMatrix2d& then = sceneForward_;
  // A pan moves both sides of the window by one amount, which may change
  // their difference, and so the scale, in its last bits.
  const auto sameScale = [](double a, double b) {
    return std::abs(a - b) <= kSameScaleSlack * std::max(std::abs(a), std::abs(b));
  };
  if (!sameScale(now.a, then.a) || !sameScale(now.b, then.b) || !sameScale(now.d, then.d) ||
      !sameScale(now.e, then.e)) {
    return std::nullopt;
  }
  const FcPoint2d move = SceneMove();
  const double wholeX = std::round(move.x);
  const double wholeY = std::round(move.y);
  if (!(std::abs(wholeX) < kFarShift && std::abs(wholeY) < kFarShift)) return std::nullopt;
  // Measured against the last whole redraw, so that many pans do not add
  // up to a move the picture does not show.
  if (!(std::abs(sceneDrift_.x + move.x - wholeX) <= kWholeUnitSlack &&
        std::abs(sceneDrift_.y + move.y - wholeY) <= kWholeUnitSlack)) {
    return std::nullopt;
  }
  return FcDevicePoint{static_cast<std::int32_t>(wholeX), static_cast<std::int32_t>(wholeY)};
}

void FcDisplaySurface::RedrawPanned() {
  const bool drawable = !busy && !offscreen && device_ != nullptr && interactiveMode == 0 && !gripsOnly;
  const std::optional<FcDevicePoint> shift = drawable ? SceneShift() : std::nullopt;
  if (!shift || !device_->BeginScrolledPaint(shift->x, shift->y, kClippedBorderPixels)) {
    Redraw();
    return;
  }
  sceneKept_ = false;
  // Taken before the pass keeps the picture for this view.
  const FcPoint2d move = SceneMove();
  const FcPoint2d drift{sceneDrift_.x + move.x - shift->x, sceneDrift_.y + move.y - shift->y};
  DrawUncovered(*shift);
  sceneDrift_ = drift;
  DrawGridAndUcsIcon(*this);
  device_->EndPaint();
  gripsChanged = false;
  viewUnchanged = true;
}

void FcDisplaySurface::DrawUncovered(const FcDevicePoint& shift) {
  const FcViewTransform& view = *view_;
  std::vector<std::pair<FcPoint2d, FcPoint2d>> boxes;
  const auto addDeviceBox = [&](double xa, double ya, double xb, double yb) {
    const FcMatrix2d& toWorld = view.inverse;
    bool found = false;
    FcPoint2d min;
    FcPoint2d max;
    for (const FcPoint2d& corner : {FcPoint2d{xa, ya}, FcPoint2d{xb, ya}, FcPoint2d{xa, yb}, FcPoint2d{xb, yb}}) {
      FcPoint2d world = corner;
      TransformPoint(toWorld, world);
      ExtendBox(found, min, max, world, world);
    }
    boxes.emplace_back(min, max);
  };
  // Around the part of the view the moved picture still shows.
  const double margin = kUncoveredMarginPixels;
  const double inner = kClippedBorderPixels + margin;
  const double left = view.deviceX0 - margin;
  const double right = view.deviceX1 + margin;
  const double bottom = view.deviceY0 - margin;
  const double top = view.deviceY1 + margin;
  addDeviceBox(left, bottom, view.deviceX0 + shift.x + inner, top);
  addDeviceBox(view.deviceX1 + shift.x - inner, bottom, right, top);
  addDeviceBox(left, bottom, right, view.deviceY0 + shift.y + inner);
  addDeviceBox(left, view.deviceY1 + shift.y - inner, right, top);
  const HighlightedGroups highlighted =
      DrawUnhighlighted(groups_, [&](FcDsGroupEnts& group) { group.DrawWhereMeets(*this, boxes); });
  FcProgressSteps progress(false, "Redrawing", highlighted.count);
  int done = 0;
  DrawHighlightedAndOverlays(*this, groups_, highlighted.first, highlighted.count, progress, done);
}

void FcDisplaySurface::DrawGroupsInteractive() {
  // Input that came before this redraw began is what it is drawing for.
  pendingInput_.store(0);
  bool keepGoing = true;
  Clock::time_point mark = Clock::now();
  const std::chrono::milliseconds interval = RedrawStopCheckInterval();
  const auto checkForInput = [&] {
    const Clock::time_point now = Clock::now();
    if (interval.count() > 0 && now - mark <= interval) return;
    if (ShouldStopRedraw()) keepGoing = false;
    mark = now;
  };
  int highlighted = 0;
  std::size_t firstHighlighted = 0;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    FcDsGroupEnts* group = groups_[i].get();
    if (group == nullptr) continue;
    if (!keepGoing) {
      group->InvalidateDeviceCaches();
      continue;
    }
    if (group->highlighted) {
      if (highlighted++ == 0) firstHighlighted = i;
    } else {
      group->Draw(*this);
    }
    checkForInput();
  }
  if (highlighted > 0) {
    device_->BeginHighlight();
    for (std::size_t i = firstHighlighted; i < groups_.size() && highlighted > 0; ++i) {
      FcDsGroupEnts* group = groups_[i].get();
      if (group == nullptr) continue;
      if (group->highlighted) --highlighted;
      if (!keepGoing) {
        group->InvalidateDeviceCaches();
        continue;
      }
      if (group->highlighted) group->Draw(*this);
      checkForInput();
    }
    device_->EndHighlight();
  }
  if (!gripGroup_.IsEmpty() && keepGoing) gripGroup_.Draw(*this);
}

void FcDisplaySurface::DrawGroupsFull() {
  const int count = LiveGroupCount();
  if (!viewUnchanged && PrepareDeviceCachesOnThreads()) {
    // Every cache now belongs to the view; the groups drawn after the list
    // convert again.
    viewUnchanged = true;
    gripGroup_.InvalidateDeviceCaches();
    temporaryGroup_.InvalidateDeviceCaches();
  }
  FcProgressSteps progress(ShowsRedrawProgress(count), "Redrawing", count);
  int done = 0;
  const HighlightedGroups highlighted = DrawUnhighlighted(groups_, [&](FcDsGroupEnts& group) {
    group.Draw(*this);
    progress.Advance(++done);
  });
  DrawHighlightedAndOverlays(*this, groups_, highlighted.first, highlighted.count, progress, done);
}

bool FcDisplaySurface::NeedsRegen() const {
  if (busy || view_ == nullptr || regenReferenceLength == 0.0) return false;
  const double ratio = view_->WorldLengthToDevice(1000.0) / regenReferenceLength;
  return ratio > 200.0 || ratio < 1.0 / 200.0;
}

bool FcDisplaySurface::ChordsShow() const {
  if (busy || view_ == nullptr || !(regenReferenceLength > 0.0) || LiveGroupCount() == 0) return false;
  const double zoomSinceRegen = view_->WorldLengthToDevice(1000.0) / regenReferenceLength;
  return DeviceChordHeight() * zoomSinceRegen > kUnseenChordPixels;
}

void FcDisplaySurface::ViewChanged() {
  viewUnchanged = false;
  gripsChanged = true;
  GripsFollowView();
}

void FcDisplaySurface::PushView() {
  auto* view = new FcViewTransform;
  if (view_ != nullptr) {
    view->x0 = view_->x0;
    view->y0 = view_->y0;
    view->x1 = view_->x1;
    view->y1 = view_->y1;
    view->deviceX0 = view_->deviceX0;
    view->deviceY0 = view_->deviceY0;
    view->deviceX1 = view_->deviceX1;
    view->deviceY1 = view_->deviceY1;
    view->Update();
  }
  view->previous = view_;
  view_ = view;
}

bool FcDisplaySurface::PopView() {
  if (view_ == nullptr || view_->previous == nullptr) return false;
  FcViewTransform* previous = view_->previous;
  previous->deviceX0 = view_->deviceX0;
  previous->deviceY0 = view_->deviceY0;
  previous->deviceX1 = view_->deviceX1;
  previous->deviceY1 = view_->deviceY1;
  delete view_;
  view_ = previous;
  FitWindowToDevice();
  ViewChanged();
  return true;
}

void FcDisplaySurface::DeleteViews() {
  while (view_ != nullptr) {
    FcViewTransform* previous = view_->previous;
    delete view_;
    view_ = previous;
  }
}

void FcDisplaySurface::ReplaceViews(int width, int height) {
  DeleteViews();
  view_ = new FcViewTransform;
  view_->deviceX0 = 0;
  view_->deviceY0 = 0;
  view_->deviceX1 = width;
  view_->deviceY1 = height;
  view_->x0 = 0.0;
  view_->y0 = 0.0;
  view_->x1 = 2.0 * width;
  view_->y1 = 2.0 * height;
}

void FcDisplaySurface::SetDeviceSize(int width, int height) {
  ReplaceViews(width, height);
  if (device_ != nullptr) {
    device_->width = width;
    device_->height = height;
  }
  regenReferenceLength = view_->WorldLengthToDevice(1000.0);
}

void FcDisplaySurface::Resize(int width, int height) {
  if (device_ != nullptr) device_->Resize(width, height);
  ReplaceViews(width, height);
  FitWindowToDevice();
  regenReferenceLength = view_->WorldLengthToDevice(1000.0);
  GripsFollowView();
  gripsChanged = true;
}

void FcDisplaySurface::FitWindowToDevice() {
  if (view_ == nullptr) return;
  FcViewTransform& view = *view_;
  const double deviceWidth = static_cast<double>(view.deviceX1) - view.deviceX0;
  const double deviceHeight = static_cast<double>(view.deviceY1) - view.deviceY0;
  if (deviceWidth == 0.0 || deviceHeight == 0.0) return;
  const double sx = (view.x1 - view.x0) / deviceWidth;
  const double sy = (view.y1 - view.y0) / deviceHeight;
  if (!std::isfinite(sx) || !std::isfinite(sy)) return;
  if (sx > sy) {
    const double centre = (view.y0 + view.y1) / 2;
    const double half = sx * deviceHeight / 2;
    view.y0 = centre - half;
    view.y1 = centre + half;
  } else {
    const double centre = (view.x0 + view.x1) / 2;
    const double half = deviceWidth * sy / 2;
    view.x0 = centre - half;
    view.x1 = centre + half;
  }
  view.Update();
}

void FcDisplaySurface::ZoomScale(double factor) {
  const auto scale = [factor](FcViewTransform& view) { ScaleWindow(view, factor, factor); };
  if (!ChangeKeepsWindow(view_, scale)) return;
  PushView();
  scale(*view_);
  view_->Update();
  ViewChanged();
}

void FcDisplaySurface::WheelZoom(double x, double y, double factor) {
  const auto zoom = [x, y, factor](FcViewTransform& view) {
    ZoomAxisAbout(x, factor, view.x0, view.x1);
    ZoomAxisAbout(y, factor, view.y0, view.y1);
  };
  if (!ChangeKeepsWindow(view_, zoom)) return;
  PushView();
  zoom(*view_);
  view_->Update();
  ViewChanged();
}

void FcDisplaySurface::WheelZoomIn(double x, double y) {
  WheelZoom(x, y, 1.0 - GetProgramSettings().zoom_factor / 100.0);
}

void FcDisplaySurface::WheelZoomOut(double x, double y) {
  WheelZoom(x, y, 1.0 + GetProgramSettings().zoom_factor / 100.0);
}

void FcDisplaySurface::ZoomWindow(const FcPoint2d& corner1, const FcPoint2d& corner2) {
  if (corner1.x == corner2.x || corner1.y == corner2.y) return;
  if (!std::isfinite(corner1.x) || !std::isfinite(corner1.y) || !std::isfinite(corner2.x) ||
      !std::isfinite(corner2.y)) {
    return;
  }
  PushView();
  view_->x0 = std::min(corner1.x, corner2.x);
  view_->y0 = std::min(corner1.y, corner2.y);
  view_->x1 = std::max(corner1.x, corner2.x);
  view_->y1 = std::max(corner1.y, corner2.y);
  FitWindowToDevice();
  ViewChanged();
}

void FcDisplaySurface::ZoomExtents() {
  FcPoint2d min;
  FcPoint2d max;
  if (!GetExtents(min, max)) return;
  double hx = (max.x - min.x) * 0.51;
  double hy = (max.y - min.y) * 0.51;
  if (hx == 0.0 || hy == 0.0) {
    hx = 12.0;
    hy = 9.0;
  }
  const FcPoint2d centre{(min.x + max.x) / 2, (min.y + max.y) / 2};
  ZoomWindow({centre.x - hx, centre.y - hy}, {centre.x + hx, centre.y + hy});
}

void FcDisplaySurface::Pan(const FcPoint2d& point, const FcPoint2d& anchor, bool push) {
  const double dx = anchor.x - point.x;
  const double dy = anchor.y - point.y;
  const auto move = [dx, dy](FcViewTransform& view) {
    view.x0 += dx;
    view.x1 += dx;
    view.y0 += dy;
    view.y1 += dy;
  };
  if (!ChangeKeepsWindow(view_, move)) return;
  if (push) PushView();
  if (view_ == nullptr) return;
  move(*view_);
  view_->Update();
  ViewChanged();
}
