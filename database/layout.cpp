/*
 * Copies, writes and reads two drawing objects: the plot settings of a page, and a layout, which
 * is those settings followed by its own fields. The settings' field routines hold the shared part,
 * and the layout calls them first in each direction before handling its own values. DXF fields are
 * found by group code after a section marker, while DWG fields carry no codes and are known by
 * position alone. A new field therefore needs a place in the copying, the DXF pair and the DWG
 * pair, and the two DWG orders must stay the same.
 */
#include "database/layout.h"

#include <new>
#include <string>

#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/object_record_parts.h"
#include "database/record_points.h"
#include "database/view_point_io.h"
#include "database/symbol_list.h"
#include "database/entity_dxf.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// Reads into a local string first, so a failed read leaves the field as it was.
bool ReadDwgText(FcFilerDwg& filer, FcFixedText& field) {
  std::string text;
  if (!filer.ReadText(text)) return false;
  field = text;
  return true;
}

}  // namespace

FcPlotSettings::FcPlotSettings() { SetRecordName("PLOTSETTINGS"); }

FcObject* FcPlotSettings::Create() { return new FcPlotSettings(); }

// The nothrow new gives null when the object cannot be allocated; the copying is then skipped and
// the caller gets null, which it has to test for.
FcObject* FcPlotSettings::CloneWhole() const {
  auto* copy = new (std::nothrow) FcPlotSettings();
  if (copy != nullptr) CopyWholePlotInto(*copy);
  return copy;
}

// Serves the clones of both classes: the FcObject part goes first, then each plot field by name. A
// field added to the class stays at its default in every clone until it is listed here.
void FcPlotSettings::CopyWholePlotInto(FcPlotSettings& copy) const {
  CopyWholeInto(copy);
  copy.pageSetupName = pageSetupName;
  copy.printerName = printerName;
  copy.paperSizeName = paperSizeName;
  copy.plotViewName = plotViewName;
  copy.leftMargin = leftMargin;
  copy.bottomMargin = bottomMargin;
  copy.rightMargin = rightMargin;
  copy.topMargin = topMargin;
  copy.paperWidth = paperWidth;
  copy.paperHeight = paperHeight;
  copy.plotOrigin = plotOrigin;
  copy.windowLowerLeft = windowLowerLeft;
  copy.windowUpperRight = windowUpperRight;
  copy.scaleNumerator = scaleNumerator;
  copy.scaleDenominator = scaleDenominator;
  copy.plotLayoutFlags = plotLayoutFlags;
  copy.paperUnits = paperUnits;
  copy.plotRotation = plotRotation;
  copy.plotType = plotType;
  copy.styleSheet = styleSheet;
  copy.standardScaleType = standardScaleType;
  copy.scaleFactor = scaleFactor;
  copy.paperImageOrigin = paperImageOrigin;
  copy.hasShadePlot = hasShadePlot;
  copy.shadePlotMode = shadePlotMode;
  copy.shadePlotResolution = shadePlotResolution;
  copy.shadePlotDpi = shadePlotDpi;
}

// The marker comes first because ReadDxfFields looks for it before taking a group. After it the
// codes identify the values, so ReadDxfFields does not depend on the order of the lines below.
void FcPlotSettings::WriteDxfFields(FcFiler& filer) {
  filer.WriteString(100, "AcDbPlotSettings");
  filer.WriteString(1, pageSetupName.str());
  filer.WriteString(2, printerName.str());
  filer.WriteString(4, paperSizeName.str());
  filer.WriteString(6, plotViewName.str());
  filer.WriteReal(40, leftMargin);
  filer.WriteReal(41, bottomMargin);
  filer.WriteReal(42, rightMargin);
  filer.WriteReal(43, topMargin);
  filer.WriteReal(44, paperWidth);
  filer.WriteReal(45, paperHeight);
  filer.WriteReal(46, plotOrigin.x);
  filer.WriteReal(47, plotOrigin.y);
  filer.WriteReal(48, windowLowerLeft.x);
  filer.WriteReal(49, windowLowerLeft.y);
  filer.WriteReal(140, windowUpperRight.x);
  filer.WriteReal(141, windowUpperRight.y);
  filer.WriteReal(142, scaleNumerator);
  filer.WriteReal(143, scaleDenominator);
  filer.WriteInt(70, plotLayoutFlags);
  filer.WriteInt(72, paperUnits);
  filer.WriteInt(73, plotRotation);
  filer.WriteInt(74, plotType);
  filer.WriteString(7, styleSheet.str());
  filer.WriteInt(75, standardScaleType);
  // Written only for settings that were given shade-plot values, so an object read without these
  // groups is written without them too. The DWG field list has no place for the three.
  if (hasShadePlot) {
    filer.WriteInt(76, shadePlotMode);
    filer.WriteInt(77, shadePlotResolution);
    filer.WriteInt(78, shadePlotDpi);
  }
  filer.WriteReal(147, scaleFactor);
  filer.WriteReal(148, paperImageOrigin.x);
  filer.WriteReal(149, paperImageOrigin.y);
}

// Without the marker this ends before any field is touched. With it, each group sets the one field
// its code names, and a field whose group is absent keeps the value it had. The group loop has to
// stop short of the next section marker, since FcLayout::ReadDxf asks for its own marker straight
// afterwards.
int FcPlotSettings::ReadDxfFields(FcFiler& filer) {
  if (!ReadMarkerNoCase(filer, "AcDbPlotSettings")) return kFcStatusEnd;
  return ReadDxfGroupsWithXdata(*this, filer, [this](const FcResBuf& group) {
    // The real and the integer are both taken before the code is looked at; the switch then uses
    // whichever suits the code.
    const double real = group.realValue;
    const auto value16 = static_cast<std::int16_t>(group.intValue);
    switch (group.type) {
      case 1: pageSetupName = TextOf(group); break;
      case 2: printerName = TextOf(group); break;
      case 4: paperSizeName = TextOf(group); break;
      case 6: plotViewName = TextOf(group); break;
      case 7: styleSheet = TextOf(group); break;
      case 40: leftMargin = real; break;
      case 41: bottomMargin = real; break;
      case 42: rightMargin = real; break;
      case 43: topMargin = real; break;
      case 44: paperWidth = real; break;
      case 45: paperHeight = real; break;
      case 46: plotOrigin.x = real; break;
      case 47: plotOrigin.y = real; break;
      case 48: windowLowerLeft.x = real; break;
      case 49: windowLowerLeft.y = real; break;
      case 140: windowUpperRight.x = real; break;
      case 141: windowUpperRight.y = real; break;
      case 142: scaleNumerator = real; break;
      case 143: scaleDenominator = real; break;
      case 147: scaleFactor = real; break;
      case 148: paperImageOrigin.x = real; break;
      case 149: paperImageOrigin.y = real; break;
      case 70: plotLayoutFlags = value16; break;
      case 72: paperUnits = value16; break;
      case 73: plotRotation = value16; break;
      case 74: plotType = value16; break;
      case 75: standardScaleType = value16; break;
      // One of the three groups is enough to set the flag. A file with only group 77 is thus
      // written back with 76, 77 and 78, the other two carrying the values the object already
      // held. Nothing here clears the flag.
      case 76:
        shadePlotMode = value16;
        hasShadePlot = true;
        break;
      case 77:
        shadePlotResolution = value16;
        hasShadePlot = true;
        break;
      case 78:
        shadePlotDpi = value16;
        hasShadePlot = true;
        break;
      // An unknown code is passed over and still reports success, so one extra group does not end
      // the reading.
      default: break;
    }
    return kFcStatusOk;
  });
}

// The order of these calls is the format: nothing in the stream says which field comes next. It is
// not the DXF order; the layout flags come third, for example, and the paper size name follows the
// paper height. Any change has to be made in ReadDwgFields as well.
void FcPlotSettings::WriteDwgFields(FcFilerDwg& filer) {
  filer.WriteText(pageSetupName.str());
  filer.WriteText(printerName.str());
  filer.WriteBitShort(plotLayoutFlags);
  filer.WriteBitDouble(leftMargin);
  filer.WriteBitDouble(bottomMargin);
  filer.WriteBitDouble(rightMargin);
  filer.WriteBitDouble(topMargin);
  filer.WriteBitDouble(paperWidth);
  filer.WriteBitDouble(paperHeight);
  filer.WriteText(paperSizeName.str());
  filer.WriteBitDouble(plotOrigin.x);
  filer.WriteBitDouble(plotOrigin.y);
  filer.WriteBitShort(paperUnits);
  filer.WriteBitShort(plotRotation);
  filer.WriteBitShort(plotType);
  filer.WriteBitDouble(windowLowerLeft.x);
  filer.WriteBitDouble(windowLowerLeft.y);
  filer.WriteBitDouble(windowUpperRight.x);
  filer.WriteBitDouble(windowUpperRight.y);
  filer.WriteText(plotViewName.str());
  filer.WriteBitDouble(scaleNumerator);
  filer.WriteBitDouble(scaleDenominator);
  filer.WriteText(styleSheet.str());
  filer.WriteBitShort(standardScaleType);
  filer.WriteBitDouble(scaleFactor);
  filer.WriteBitDouble(paperImageOrigin.x);
  filer.WriteBitDouble(paperImageOrigin.y);
}

// Mirrors WriteDwgFields call for call. The && chain fixes the order and stops at the first failed
// read; fields before that point then hold new values and those after it their old ones.
bool FcPlotSettings::ReadDwgFields(FcFilerDwg& filer) {
  return ReadDwgText(filer, pageSetupName) && ReadDwgText(filer, printerName) &&
         filer.ReadBitShort(plotLayoutFlags) && filer.ReadBitDouble(leftMargin) &&
         filer.ReadBitDouble(bottomMargin) && filer.ReadBitDouble(rightMargin) &&
         filer.ReadBitDouble(topMargin) && filer.ReadBitDouble(paperWidth) &&
         filer.ReadBitDouble(paperHeight) && ReadDwgText(filer, paperSizeName) &&
         filer.ReadBitDouble(plotOrigin.x) && filer.ReadBitDouble(plotOrigin.y) &&
         filer.ReadBitShort(paperUnits) && filer.ReadBitShort(plotRotation) &&
         filer.ReadBitShort(plotType) && filer.ReadBitDouble(windowLowerLeft.x) &&
         filer.ReadBitDouble(windowLowerLeft.y) && filer.ReadBitDouble(windowUpperRight.x) &&
         filer.ReadBitDouble(windowUpperRight.y) && ReadDwgText(filer, plotViewName) &&
         filer.ReadBitDouble(scaleNumerator) && filer.ReadBitDouble(scaleDenominator) &&
         ReadDwgText(filer, styleSheet) && filer.ReadBitShort(standardScaleType) &&
         filer.ReadBitDouble(scaleFactor) && filer.ReadBitDouble(paperImageOrigin.x) &&
         filer.ReadBitDouble(paperImageOrigin.y);
}

// Also the first part of a layout's record: FcLayout::WriteDxf calls this, then adds its own
// section.
int FcPlotSettings::WriteDxf(FcFiler& filer) {
  WriteCommonGroupsWithReactors(*this, filer);
  WriteDxfFields(filer);
  return kFcStatusOk;
}

// Whatever status the common part fails with, the caller sees kFcStatusEnd.
int FcPlotSettings::ReadDxf(FcFiler& filer) {
  if (FcObject::ReadDxf(filer) != kFcStatusOk) return kFcStatusEnd;
  return ReadDxfFields(filer);
}

// The opening shared by both ReadDwg methods: object start, reactor count, plot fields. It fills
// place and reactors, which the caller must keep for the owner handles and the object end. It
// stops before the handles because a layout has more fields to read first.
bool FcPlotSettings::ReadDwgStart(FcFilerDwg& filer, FcDwgRecordPlace& place, std::int32_t& reactors) {
  return ReadDwgObjectStart(filer, GetDwgType(), place) && ReadDwgReactorCount(filer, place, reactors) &&
         ReadDwgFields(filer);
}

int FcPlotSettings::WriteDwg(FcFilerDwg& filer) {
  BeginDwgObject(filer);
  // Stands where ReadDwgStart reads the reactor count.
  filer.WriteBitLong(1);
  WriteDwgFields(filer);
  WriteDwgOwnerHandles(*this, filer, 4);
  EndDwgObject(filer);
  return kFcStatusOk;
}

// The handles are read after the fields, as they were written. A failure at any step gives one
// read error, and fields already read keep their new values.
int FcPlotSettings::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  if (!ReadDwgStart(filer, place, reactors) || !ReadDwgRecordOwnerHandles(filer, place, reactors) ||
      !ReadDwgObjectEnd(filer, place))
    return kFcStatusReadError;
  return kFcStatusOk;
}

FcLayout::FcLayout() { SetRecordName("LAYOUT"); }

FcObject* FcLayout::Create() { return new FcLayout(); }

// The plot part comes from the shared copier, so only the layout's own fields are listed here. As
// with the plot settings, null means the allocation failed.
FcObject* FcLayout::CloneWhole() const {
  auto* copy = new (std::nothrow) FcLayout();
  if (copy == nullptr) return nullptr;
  CopyWholePlotInto(*copy);
  copy->layoutName = layoutName;
  copy->layoutFlags = layoutFlags;
  copy->tabOrder = tabOrder;
  copy->limitsMin = limitsMin;
  copy->limitsMax = limitsMax;
  copy->insertionBase = insertionBase;
  copy->extentsMin = extentsMin;
  copy->extentsMax = extentsMax;
  copy->elevation = elevation;
  copy->ucsOrigin = ucsOrigin;
  copy->ucsXAxis = ucsXAxis;
  copy->ucsYAxis = ucsYAxis;
  copy->ucsOrthoType = ucsOrthoType;
  // The handle is copied as it stands, so the clone names the same block record as its source
  // until someone sets another.
  copy->blockRecord = blockRecord;
  return copy;
}

int FcLayout::WriteDxf(FcFiler& filer) {
  FcPlotSettings::WriteDxf(filer);
  // This marker separates two sets of codes. Before it, 1 is the page setup name, 70 the plot
  // layout flags and 76 the shade-plot mode; after it, the same codes are the layout name, the
  // layout flags and ucsOrthoType. Groups moved across it would be read into the wrong fields.
  filer.WriteString(100, "AcDbLayout");
  filer.WriteString(1, layoutName.str());
  filer.WriteInt(70, layoutFlags);
  filer.WriteInt(71, tabOrder);
  WriteDxfPoint(filer, 10, limitsMin);
  WriteDxfPoint(filer, 11, limitsMax);
  WriteDxfViewPoint(filer, 12, insertionBase);
  WriteDxfViewPoint(filer, 14, extentsMin);
  WriteDxfViewPoint(filer, 15, extentsMax);
  filer.WriteReal(146, elevation);
  WriteDxfViewPoint(filer, 13, ucsOrigin);
  WriteDxfViewPoint(filer, 16, ucsXAxis);
  WriteDxfViewPoint(filer, 17, ucsYAxis);
  filer.WriteInt(76, ucsOrthoType);
  filer.WriteHandle(330, blockRecord);
  return kFcStatusOk;
}

// Reads the two sections in the order they were written. A status other than OK from the plot
// section is passed on unchanged, while a missing layout marker gives kFcStatusEnd with the plot
// fields already set.
int FcLayout::ReadDxf(FcFiler& filer) {
  const int plot = FcPlotSettings::ReadDxf(filer);
  if (plot != kFcStatusOk) return plot;
  if (!ReadMarkerNoCase(filer, "AcDbLayout")) return kFcStatusEnd;
  return ReadDxfGroupsWithXdata(*this, filer, [this](const FcResBuf& group) {
    // Both forms of the point are made for every group: the limits, codes 10 and 11, take the flat
    // one, and codes 12 to 17 the view point.
    const FcPoint2d point{group.x, group.y};
    const FcViewPoint spacePoint = ViewPointOf(group);
    const auto value16 = static_cast<std::int16_t>(group.intValue);
    switch (group.type) {
      case 1: layoutName = TextOf(group); break;
      case 10: limitsMin = point; break;
      case 11: limitsMax = point; break;
      case 12:
        insertionBase = spacePoint;
        break;
      case 13:
        ucsOrigin = spacePoint;
        break;
      case 14:
        extentsMin = spacePoint;
        break;
      case 15:
        extentsMax = spacePoint;
        break;
      case 16:
        ucsXAxis = spacePoint;
        break;
      case 17:
        ucsYAxis = spacePoint;
        break;
      case 70: layoutFlags = value16; break;
      case 71: tabOrder = value16; break;
      case 76: ucsOrthoType = value16; break;
      case 146: elevation = group.realValue; break;
      case 330: blockRecord = group.handle; break;
      default: break;
    }
    return kFcStatusOk;
  });
}

// Plot fields, layout fields, then handles. ReadDwg repeats this sequence exactly, so the two must
// change together.
int FcLayout::WriteDwg(FcFilerDwg& filer) {
  BeginDwgObject(filer);
  filer.WriteBitLong(1);
  WriteDwgFields(filer);
  filer.WriteText(layoutName.str());
  // The tab order goes before the flags here, the reverse of the DXF order.
  filer.WriteBitShort(tabOrder);
  filer.WriteBitShort(layoutFlags);
  WriteDwgViewPoint(filer, ucsOrigin);
  // The limits go out as raw points and the other points as view points. The reader makes the same
  // choice for each; a mismatch would put every later field out of place.
  WriteDwgRawPoint(filer, limitsMin);
  WriteDwgRawPoint(filer, limitsMax);
  WriteDwgViewPoint(filer, insertionBase);
  WriteDwgViewPoint(filer, ucsXAxis);
  WriteDwgViewPoint(filer, ucsYAxis);
  filer.WriteBitDouble(elevation);
  filer.WriteBitShort(ucsOrthoType);
  WriteDwgViewPoint(filer, extentsMin);
  WriteDwgViewPoint(filer, extentsMax);
  // The owner is always written relative to the layout's own handle.
  WriteDwgOwnerHandles(*this, filer, 12);
  filer.WriteHandleRef(4, 0, blockRecord);
  // The class has no field for these three, so they go out as 0. They still have to be written,
  // because ReadDwg reads three handles after the block record.
  filer.WriteHandleRef(4, 0, 0);  // last active viewport
  filer.WriteHandleRef(5, 0, 0);  // base UCS
  filer.WriteHandleRef(5, 0, 0);  // named UCS
  EndDwgObject(filer);
  return kFcStatusOk;
}

// One chain covers everything up to the block record, so the first failed read skips the rest and
// reports a read error, leaving the layout partly filled.
int FcLayout::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  if (!ReadDwgStart(filer, place, reactors) || !ReadDwgText(filer, layoutName) || !filer.ReadBitShort(tabOrder) ||
      !filer.ReadBitShort(layoutFlags) || !ReadDwgViewPoint(filer, ucsOrigin) || !ReadDwgRawPoint(filer, limitsMin) ||
      !ReadDwgRawPoint(filer, limitsMax) || !ReadDwgViewPoint(filer, insertionBase) ||
      !ReadDwgViewPoint(filer, ucsXAxis) || !ReadDwgViewPoint(filer, ucsYAxis) || !filer.ReadBitDouble(elevation) ||
      !filer.ReadBitShort(ucsOrthoType) || !ReadDwgViewPoint(filer, extentsMin) ||
      !ReadDwgViewPoint(filer, extentsMax) || !ReadDwgRecordOwnerHandles(filer, place, reactors) ||
      !filer.ReadHandleRef(blockRecord, 0))
    return kFcStatusReadError;
  // Reads past the three handles written after the block record, whatever they hold, so that the
  // object end is checked from the right place.
  FcHandle ignored = 0;
  for (int i = 0; i < 3; ++i) {
    if (!filer.ReadHandleRef(ignored, 0)) return kFcStatusReadError;
  }
  // The record counts as read only if its end checks out too, though by now all the fields have
  // been set.
  return ReadDwgObjectEnd(filer, place) ? kFcStatusOk : kFcStatusReadError;
}
