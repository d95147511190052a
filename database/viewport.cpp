/*
 * Moves one record, the drawing's single viewport, between the live drawing and the DXF and DWG
 * files. Opening runs from file to record to drawing: the table picks a record, the record reads
 * itself and, once complete, sets the display window and the variables. Saving runs the other way,
 * with CaptureFromGraph called before the writers, which take only what the record holds. The
 * window the display last accepted is remembered, so that an unchanged view is written with the
 * numbers it was read with. Values the program does not keep are written as constants and passed
 * over on reading.
 */
#include "database/viewport.h"

#include <cmath>
#include <new>
#include <string_view>

#include "core/geometry_basics.h"
#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/graph.h"
#include "database/object_record_parts.h"
#include "database/record_points.h"
#include "database/symbol_list.h"
#include "database/ucs_axes.h"
#include "database/entity_dxf.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

constexpr std::string_view kActiveName = "*Active";

bool IsPositiveSpacing(const FcPoint2d& p) { return IsFinitePoint(p) && p.x > 0.0 && p.y > 0.0; }
std::uint8_t Bit(bool value) { return value ? 1 : 0; }

// The fields a DWG viewport record carries that the program does not keep.
bool SkipDwgViewFields(FcFilerDwg& filer) {
  FcPoint2d ignored;
  double real = 0.0;
  std::uint8_t bit = 0;
  std::int16_t circleZoom = 0;
  // The order mirrors what WriteDwg puts between the view centre and the icon bits: two points
  // with z, four doubles, four bits, the render byte, two corners, then bit, short and bit.
  // Bit-coded fields differ in length, so each must be read for the next to be found.
  if (!ReadDwgPoint3(filer, ignored) || !ReadDwgPoint3(filer, ignored)) return false;
  for (int i = 0; i < 4; ++i) {
    if (!filer.ReadBitDouble(real)) return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (!filer.ReadBit(bit)) return false;
  }
  std::uint8_t renderMode = 0;
  if (filer.GetVersion() >= FcFilerDwg::kVersion2000 && !filer.ReadRawChar(renderMode)) return false;
  return ReadDwgRawPoint(filer, ignored) && ReadDwgRawPoint(filer, ignored) && filer.ReadBit(bit) &&
         filer.ReadBitShort(circleZoom) && filer.ReadBit(bit);
}

// The empty control object of the viewport-entity-header table.
int WriteEmptyControl(FcObject& control, FcFilerDwg& filer) {
  WriteDwgControlStart(control, filer, 0);
  control.EndDwgObject(filer);
  return kFcStatusOk;
}

// The display widens a window without width or without height to its own
// proportions; one without either (a point, or a window so far out that
// its size is lost in the digits of its centre) or one turned over would
// leave it showing nothing or upside down, so it keeps the window it has.
bool IsShowable(const FcViewWindow& window) {
  // With a centre at 1e20 and a size of 12 by 9, adding half the size changes no digit, so both
  // differences come out as 0 and the window is refused. Comparisons with NaN are false, which
  // refuses such a window too.
  const double width = window.xmax - window.xmin;
  const double height = window.ymax - window.ymin;
  return width >= 0.0 && height >= 0.0 && (width > 0.0 || height > 0.0);
}

// Exact comparison works here because both windows come from GetViewWindow, with no arithmetic in
// between.
bool SameWindow(const FcViewWindow& a, const FcViewWindow& b) {
  return a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax && a.ymax == b.ymax;
}

}  // namespace

FcViewport::FcViewport() {
  SetDwgType(kDwgType);
  SetRecordName("VPORT");
}

FcObject* FcViewport::Create() { return new (std::nothrow) FcViewport(); }

void FcViewport::CaptureFromGraph(const FcGraph& graph) {
  FcViewWindow window;
  // A window without height gives no aspect ratio; the view keeps its own.
  if (graph.GetView() != nullptr && graph.GetView()->GetViewWindow(window) && window.ymax > window.ymin &&
      !(applied_ && SameWindow(window, appliedWindow_))) {
    // A window from (0, 0) to (12, 9) gives the centre (6, 4.5), the height 9 and the ratio 12 /
    // 9. The height must be set before the ratio, which divides by it.
    viewCentre = {(window.xmin + window.xmax) / 2.0, (window.ymin + window.ymax) / 2.0};
    viewHeight = window.ymax - window.ymin;
    aspectRatio = (window.xmax - window.xmin) / viewHeight;
  }
  const FcSystemVar& vars = graph.GetSysVars();
  // These are copied whether or not there is a window, so a drawing without a display still saves
  // its grid, snap and UCS.
  gridOn = vars.gridmode;
  gridSpacing = vars.gridunit;
  snapOn = vars.snapmode;
  snapBase = vars.snapbase;
  snapSpacing = vars.snapunit;
  snapAngle = vars.snapang;
  ucsIcon = vars.ucsicon;
  ucsOrigin = vars.ucsorg;
  ucsXAxis = vars.ucsxdir;
  ucsYAxis = vars.ucsydir;
}

void FcViewport::ApplyToGraph(FcGraph& graph) {
  // With the default height 9 and ratio 4 / 3 the halves are 6 and 4.5, so a centre at the origin
  // gives the window from (-6, -4.5) to (6, 4.5).
  const double halfWidth = viewHeight * aspectRatio / 2.0;
  const double halfHeight = viewHeight / 2.0;
  const FcViewWindow window{viewCentre.x - halfWidth, viewCentre.y - halfHeight, viewCentre.x + halfWidth,
                            viewCentre.y + halfHeight};
  FcViewWindow current;
  if (IsFinitePoint(viewCentre) && std::isfinite(halfWidth) && std::isfinite(halfHeight) && IsShowable(window) &&
      graph.GetView() != nullptr && graph.GetView()->GetViewWindow(current)) {
    graph.GetView()->SetViewWindow(window);
    // Read back instead of copied from window: the display may widen what it is given, and
    // CaptureFromGraph compares against what the display reports.
    applied_ = graph.GetView()->GetViewWindow(appliedWindow_);
  }
  FcSystemVar& vars = graph.GetSysVars();
  vars.gridmode = gridOn != 0 ? 1 : 0;
  if (IsPositiveSpacing(gridSpacing)) vars.gridunit = gridSpacing;
  vars.snapmode = snapOn != 0 ? 1 : 0;
  if (IsFinitePoint(snapBase)) vars.snapbase = snapBase;
  if (IsPositiveSpacing(snapSpacing)) vars.snapunit = snapSpacing;
  if (std::isfinite(snapAngle)) {
    double angle = snapAngle;
    NormalizeAngle(angle);
    vars.snapang = angle;
  }
  // 0 to 3 are the combinations of the on and at-origin bits; other numbers leave the drawing's
  // setting alone.
  if (ucsIcon >= 0 && ucsIcon <= 3) vars.ucsicon = ucsIcon;
  SetUcsAxes(vars, ucsOrigin, ucsXAxis, ucsYAxis);
}

int FcViewport::WriteDxf(FcFiler& filer) {
  WriteDxfRecordStart(*this, filer, "AcDbViewportTableRecord", kActiveName);
  filer.WriteInt(70, 0);
  WriteDxfPoint(filer, 10, {0.0, 0.0});
  WriteDxfPoint(filer, 11, {1.0, 1.0});
  WriteDxfPoint(filer, 12, viewCentre);
  WriteDxfPoint(filer, 13, snapBase);
  WriteDxfPoint(filer, 14, snapSpacing);
  WriteDxfPoint(filer, 15, gridSpacing);
  filer.WriteReal(40, viewHeight);
  filer.WriteInt(74, ucsIcon);
  filer.WriteReal(41, aspectRatio);
  filer.WriteReal(42, 50.0);
  filer.WriteReal(43, 0.0);
  filer.WriteReal(44, 0.0);
  filer.WriteInt(76, gridOn);
  filer.WriteInt(75, snapOn);
  filer.WriteAngle(50, snapAngle);
  filer.WriteReal(51, 0.0);
  filer.WriteInt(71, 0);
  filer.WriteInt(72, 100);
  filer.WriteInt(73, 1);
  filer.WriteInt(77, 0);
  filer.WriteInt(78, 0);
  filer.WriteInt(281, 0);
  filer.WriteInt(65, 0);
  WriteDxfUcs(filer, 110, ucsOrigin, ucsXAxis, ucsYAxis);
  return kFcStatusOk;
}

void FcViewport::KeepUcsOf(const FcGraph* graph) {
  if (graph == nullptr) return;
  // Must run before the first field is read. ApplyToGraph ends by setting the UCS from these
  // members, so without this start a record that names no axes would put its own old ones over the
  // drawing's.
  const FcSystemVar& vars = graph->GetSysVars();
  ucsOrigin = vars.ucsorg;
  ucsXAxis = vars.ucsxdir;
  ucsYAxis = vars.ucsydir;
}

int FcViewport::ReadDxf(FcFiler& filer) {
  KeepUcsOf(filer.GetGraph());
  bool olderLayout = false;
  if (!ReadDxfRecordCommon(*this, filer, olderLayout)) return kFcStatusEnd;
  // Older layouts carry no subclass markers. Otherwise both must follow in this order, the second
  // matched without regard to case.
  if (!olderLayout &&
      (!ReadSubclassMarker(filer, "AcDbSymbolTableRecord") || !ReadMarkerNoCase(filer, "AcDbViewportTableRecord")))
    return kFcStatusEnd;
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    const FcPoint2d point{group.x, group.y};
    switch (group.type) {
      case 0:
        // The next table, section or the file's end may end the record
        // where a writer left out the table's ENDTAB.
        filer.UnreadGroup();
        // The drawing is changed only here, after the whole record was read; a record that ends
        // early or has bad extended data alters the members but not the display or the variables.
        if (FcGraph* graph = filer.GetGraph()) ApplyToGraph(*graph);
        return kFcStatusOk;
      case 12:
        viewCentre = point;
        break;
      case 13:
        snapBase = point;
        break;
      case 14:
        snapSpacing = point;
        break;
      case 15:
        gridSpacing = point;
        break;
      case 40:
        viewHeight = group.realValue;
        break;
      case 41:
        aspectRatio = group.realValue;
        break;
      case 50:
        snapAngle = group.realValue;
        break;
      case 74:
        ucsIcon = static_cast<short>(group.intValue);
        break;
      case 75:
        snapOn = static_cast<short>(group.intValue);
        break;
      case 76:
        gridOn = static_cast<short>(group.intValue);
        break;
      case 110:
        ucsOrigin = point;
        break;
      case 111:
        ucsXAxis = point;
        break;
      case 112:
        ucsYAxis = point;
        break;
      case 1001:
        filer.UnreadGroup();
        if (ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
        break;
      default:
        break;
    }
  }
  return kFcStatusReadError;
}

// Files are written in the 2000 release only.
int FcViewport::WriteDwg(FcFilerDwg& filer) {
  WriteDwgRecordStart(*this, filer, kActiveName, true);
  filer.WriteBitDouble(viewHeight);
  // DWG stores the width where DXF stores the ratio: 4 / 3 at a height of 9 is written as 12, and
  // ReadDwg divides 12 by 9 again.
  filer.WriteBitDouble(aspectRatio * viewHeight);
  WriteDwgRawPoint(filer, viewCentre);
  // The view target at the origin, looking down the z axis.
  WriteDwgPoint3(filer, {0.0, 0.0});
  WriteDwgPoint3(filer, {0.0, 0.0}, 1.0);
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(50.0);
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(0.0);
  for (int i = 0; i < 4; ++i) filer.WriteBit(0);
  filer.WriteRawByte(0);
  WriteDwgRawPoint(filer, {0.0, 0.0});
  WriteDwgRawPoint(filer, {1.0, 1.0});
  filer.WriteBit(0);
  filer.WriteBitShort(100);
  filer.WriteBit(1);
  // DWG splits the icon setting into two bits: 3 is written as 1 and 1, and 1 as 1 and 0.
  filer.WriteBit(Bit((ucsIcon & kUcsIconOn) != 0));
  filer.WriteBit(Bit((ucsIcon & kUcsIconAtOrigin) != 0));
  filer.WriteBit(Bit(gridOn != 0));
  WriteDwgRawPoint(filer, gridSpacing);
  filer.WriteBit(Bit(snapOn != 0));
  filer.WriteBit(0);
  filer.WriteBitShort(0);
  filer.WriteBitDouble(snapAngle);
  WriteDwgRawPoint(filer, snapBase);
  WriteDwgRawPoint(filer, snapSpacing);
  filer.WriteBit(0);
  filer.WriteBit(1);
  WriteDwgUcs(filer, ucsOrigin, ucsXAxis, ucsYAxis);
  WriteDwgRecordEnd(*this, filer, 2);
  return kFcStatusOk;
}

int FcViewport::ReadDwg(FcFilerDwg& filer) {
  KeepUcsOf(filer.GetGraph());
  FcDwgRecordStart start;
  if (!ReadDwgRecordStart(*this, filer, kDwgType, start)) return kFcStatusReadError;
  const bool release2000 = filer.GetVersion() >= FcFilerDwg::kVersion2000;
  double height = 0.0;
  double width = 0.0;
  if (!filer.ReadBitDouble(height) || !filer.ReadBitDouble(width) || !ReadDwgRawPoint(filer, viewCentre) ||
      !SkipDwgViewFields(filer))
    return kFcStatusReadError;
  viewHeight = height;
  // A view without height has no proportions; the record keeps its own.
  if (height != 0.0 && std::isfinite(width / height)) aspectRatio = width / height;

  std::uint8_t iconOn = 0;
  std::uint8_t iconAtOrigin = 0;
  std::uint8_t grid = 0;
  std::uint8_t snap = 0;
  std::uint8_t snapStyle = 0;
  std::int16_t isopair = 0;
  if (!filer.ReadBit(iconOn) || !filer.ReadBit(iconAtOrigin) || !filer.ReadBit(grid) ||
      !ReadDwgRawPoint(filer, gridSpacing) || !filer.ReadBit(snap) || !filer.ReadBit(snapStyle) ||
      !filer.ReadBitShort(isopair) || !filer.ReadBitDouble(snapAngle) || !ReadDwgRawPoint(filer, snapBase) ||
      !ReadDwgRawPoint(filer, snapSpacing))
    return kFcStatusReadError;
  ucsIcon = static_cast<short>((iconOn != 0 ? kUcsIconOn : 0) | (iconAtOrigin != 0 ? kUcsIconAtOrigin : 0));
  gridOn = grid;
  snapOn = snap;

  if (release2000) {
    std::uint8_t bit = 0;
    double elevation = 0.0;
    std::int16_t orthographic = 0;
    if (!filer.ReadBit(bit) || !filer.ReadBit(bit) || !ReadDwgPoint3(filer, ucsOrigin) ||
        !ReadDwgPoint3(filer, ucsXAxis) || !ReadDwgPoint3(filer, ucsYAxis) || !filer.ReadBitDouble(elevation) ||
        !filer.ReadBitShort(orthographic))
      return kFcStatusReadError;
  }

  FcHandle ignored = 0;
  if (!ReadDwgRecordOwnerHandles(filer, start.place, start.reactors) || !ReadHandleWithCode(filer, 5, ignored))
    return kFcStatusReadError;
  for (int i = 0; release2000 && i < 2; ++i) {
    if (!filer.ReadHandleRef(ignored, 0)) return kFcStatusReadError;
  }
  if (!ReadDwgObjectEnd(filer, start.place)) return kFcStatusReadError;
  if (FcGraph* graph = filer.GetGraph()) ApplyToGraph(*graph);
  return kFcStatusOk;
}

FcViewportList::FcViewportList() {
  SetDwgType(kDwgType);
  active_.SetOwner(this);
}

int FcViewportList::WriteDxf(FcFiler& filer) {
  WriteDxfTableStart(*this, filer, "VPORT", 1);
  active_.WriteDxfRecord(filer);
  filer.WriteString(0, "ENDTAB");
  return kFcStatusOk;
}

int FcViewportList::ReadDxf(FcFiler& filer) {
  std::int32_t count = 0;
  if (!ReadDxfTableStart(*this, filer, count)) return kFcStatusEnd;
  // A table can come in several parts. The flag is cleared only where a new table begins, so a
  // record read in one part makes the later parts pass theirs over.
  if (filer.BeginsTableOf("VPORT")) activeRead_ = false;
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    if (group.type != 0) continue;
    const std::string_view name = group.text != nullptr ? group.text : "";
    if (name == "ENDTAB") return kFcStatusOk;
    if (EndsTableWithoutEndtab(filer, name)) return kFcStatusOk;
    if (name != "VPORT") {
      if (!PassOverForeignTableRecord(filer, name)) return kFcStatusEnd;
      continue;
    }
    // Only the first view is kept: the others are passed over unread.
    if (activeRead_) {
      if (filer.SkipToNextRecord() != 0) return kFcStatusEnd;
      continue;
    }
    // Noted after the group 0, so that a refused record can be passed over from its beginning
    // however far its reader came. If the first record is refused and the second is good,
    // activeRead_ is still false at the second, which becomes the view, and one skipped record is
    // counted.
    const FcFiler::Place start = filer.GetPlace();
    if (active_.ReadDxf(filer) == kFcStatusOk) {
      activeRead_ = true;
      continue;
    }
    // A view its reader refuses (a value no record keeps) is left out and
    // counted; the drawing opens in the view of the next record or of what
    // was read of this one.
    filer.SeekToPlace(start);
    if (filer.SkipToNextEntity() != 0) return kFcStatusEnd;
    filer.CountSkippedRecord("VPORT");
  }
  return kFcStatusEnd;
}

int FcViewportList::WriteDwg(FcFilerDwg& filer) {
  WriteDwgControlStart(*this, filer, 3);
  // Three entries are announced and three handles follow: two null ones, then the record. ReadDwg
  // passes over the null ones and takes the third.
  filer.WriteHandleRef(2, 0, 0);
  filer.WriteHandleRef(2, 0, 0);
  filer.WriteHandleRef(2, 0, active_.GetHandle());
  EndDwgObject(filer);
  // The control object must be closed first, since the record is an object of its own.
  return active_.WriteDwg(filer);
}

int FcViewportList::ReadDwg(FcFilerDwg& filer) {
  if (const FcGraph* graph = filer.GetGraph()) {
    if (const FcHandle control = graph->GetSysVars().HeaderHandles.viewportControl) SetHandle(control);
  }
  FcDwgRecordPlace place;
  int count = 0;
  if (!ReadDwgControlStart(*this, filer, kDwgType, place, count)) return kFcStatusReadError;
  FcHandle taken = 0;
  for (int i = 0; i < count; ++i) {
    FcHandle handle = 0;
    std::uint8_t code = 0;
    // The count comes from the file, so the bytes left are checked at each turn; too large a count
    // ends in an error instead of running into the next object.
    if (RecordBytesLeft(filer, place) <= 0 || !filer.ReadHandleRef(handle, 0, &code)) return kFcStatusReadError;
    if (handle == 0) continue;
    if (code != 2) return kFcStatusReadError;
    // Later entries are still read and their codes checked, but only the first one the file holds
    // is taken.
    if (taken == 0 && filer.FindObjectOffset(handle) >= 0) taken = handle;
  }
  if (!ReadDwgObjectEnd(filer, place)) return kFcStatusReadError;
  if (taken == 0) return kFcStatusOk;
  active_.SetHandle(taken);
  return active_.ReadDwg(filer);
}

int FcViewHeaderCtrl::WriteDwg(FcFilerDwg& filer) { return WriteEmptyControl(*this, filer); }
