/*
 * Runs the surface's special passes over collected primitives: XOR feedback, drag previews,
 * printing and an offscreen picture. The first two collect an entity's or drag object's output
 * under a flag, and the last two walk the display groups already there. State shared with ordinary
 * drawing, such as the view, the collecting flags and the current slice, is set just before a pass
 * and put back after it, so the order of the steps matters.
 */
#include "core/pen_widths.h"
#include "database/entity.h"
#include "database/graph.h"
#include "display/display_surface.h"
#include "display/drag_object.h"
#include "display/progress_steps.h"
#include "display/view_transform.h"
#include "platform/program_settings.h"

void FcDisplaySurface::DrawXorEntity(FcEntity* entity) {
  if (device_ == nullptr || entity == nullptr) return;
  EraseXorEntity();
  temporaryCollecting = true;
  entity->Draw(this);
  temporaryCollecting = false;
  PaintTemporaryGroup();
}

// Painting the same primitives a second time in XOR mode puts the pixels back, so this must happen
// before the group is emptied. A second call finds the group empty and paints nothing.
void FcDisplaySurface::EraseXorEntity() {
  PaintTemporaryGroup();
  temporaryGroup_.RemoveAll();
}

void FcDisplaySurface::PaintTemporaryGroup() {
  if (device_ == nullptr || temporaryGroup_.IsEmpty()) return;
  device_->BeginPaint({}, 0);
  device_->BeginXor();
  temporaryGroup_.Draw(*this);
  device_->EndXor();
  device_->EndPaint();
}

bool FcDisplaySurface::DragPreview(FcDragObject* drag, const FcPoint2d& point, int extra) {
  FcPreviewSlice whole;
  return DragPreviewSlice(drag, point, extra, whole);
}

// Slices with first at 0 start a new preview; later ones add to the group. With a limit of 100 and
// a drag object that asks PreviewRange about 250 items, three calls cover 0-99, 100-199 and
// 200-249, and unfinished is true, true, then false.
bool FcDisplaySurface::DragPreviewSlice(FcDragObject* drag, const FcPoint2d& point, int extra,
                                        FcPreviewSlice& slice) {
  if (slice.first == 0) previewGroup_.RemoveAll();
  slice.seen = 0;
  slice.drawn = 0;
  slice.unfinished = false;
  // Returning here leaves drawn at 0, so the caller's slice does not advance and can be tried
  // again.
  if (drag == nullptr || busy) return false;
  previewCollecting = true;
  previewSlice_ = &slice;
  BeginDraw(0, nullptr);
  bool result = false;
  if (drag->mode == 1) {
    drag->DrawFull(owner_, this, point);
  } else if (drag->mode == 2) {
    result = drag->DrawTest(owner_, this, point, extra);
  }
  EndDraw();
  // The slice belongs to the caller, so the pointer must not outlive this call; without it
  // PreviewRange hands out the full range.
  previewSlice_ = nullptr;
  previewCollecting = false;
  slice.first += slice.drawn;
  return result;
}

void FcDisplaySurface::PreviewRange(int count, int& begin, int& end) {
  begin = 0;
  end = count < 0 ? 0 : count;
  if (previewSlice_ == nullptr) return;
  FcPreviewSlice& slice = *previewSlice_;
  slice.seen = end;
  // If the count has shrunk below first since the last slice, begin stops at end and the range is
  // empty.
  begin = slice.first < end ? slice.first : end;
  if (end - begin > slice.limit) {
    end = begin + slice.limit;
    slice.unfinished = true;
  }
  slice.drawn = end - begin;
}

void FcDisplaySurface::Print(int offsetX, int offsetY, int quarterTurns, double widthUnit, FcDeviceContext* printer,
                             int printerPixelsPerInch) {
  viewUnchanged = false;
  if (device_ == nullptr) return;
  const std::array<double, kPenColorCount> widths = ReadProgramSetting(&ProgramSettings::print_pen_width);
  for (std::size_t i = 0; i < penWidths_.size(); ++i) penWidths_[i].width = widths[i];
  // The widths must be scaled before the groups are drawn, because PrintLineWidth reads
  // device_width from this table.
  ScalePenWidths(printerPixelsPerInch * widthUnit, penWidths_);
  // Colour 7 then prints black.
  device_->backgroundIndex = 7;
  device_->backgroundRgb = 0xFFFFFF;
  device_->BeginPrint(printer, offsetX, offsetY, quarterTurns);
  for (const std::unique_ptr<FcDsGroupEnts>& group : groups_) {
    if (!group || !group->visible) continue;
    for (int i = 0; i < group->GetCount(); ++i) group->GetPrimitive(i)->DrawRotated(*this);
  }
  device_->EndPrint();
}

void FcDisplaySurface::RenderPreview(int width, CDib& dib, int height) {
  if (device_ == nullptr) return;
  offscreen = true;
  device_->Lock();
  PushView();
  // The pushed view starts with the device rectangle of the one before.
  FcViewTransform& view = *view_;
  const int savedX0 = view.deviceX0;
  const int savedY0 = view.deviceY0;
  const int savedX1 = view.deviceX1;
  const int savedY1 = view.deviceY1;
  if (width != 0 && height != 0) {
    device_->Resize(width, height);
    view.deviceX0 = 0;
    view.deviceY0 = 0;
    view.deviceX1 = width;
    view.deviceY1 = height;
    FitWindowToDevice();
    // Cached device coordinates belong to the old size; clearing this makes the primitives work
    // them out again for the new one.
    viewUnchanged = false;
    gripsChanged = true;
  }
  // Whatever drawing the groups does to the UCS-icon setting, the screen
  // keeps the user's.
  const short ucsIcon = owner_ != nullptr ? owner_->GetSysVars().ucsicon : -1;
  device_->BeginDrawOn(nullptr);
  for (const std::unique_ptr<FcDsGroupEnts>& group : groups_) {
    if (group) group->Draw(*this);
  }
  device_->EndDrawOn();
  // The picture is copied before the device goes back to its old size below.
  device_->CopyToDib(dib);
  // Without an owner ucsIcon is -1, so the range test also keeps owner_ from being used when null.
  if (ucsIcon >= 0 && ucsIcon <= 3) owner_->GetSysVars().ucsicon = ucsIcon;
  if (savedX1 - savedX0 != 0 && savedY1 - savedY0 != 0) device_->Resize(savedX1 - savedX0, savedY1 - savedY0);
  view.deviceX0 = savedX0;
  view.deviceY0 = savedY0;
  view.deviceX1 = savedX1;
  view.deviceY1 = savedY1;
  PopView();
  device_->Unlock();
  offscreen = false;
}
