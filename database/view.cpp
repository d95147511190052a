/*
 * Stores a named view and moves it, and the table of views, to and from DXF and DWG. DXF groups
 * carry codes and may be read in any order, while DWG fields carry none, so ReadDwg must follow
 * the exact sequence that WriteDwg uses. The UCS part is written only when hasUcs is set, and its
 * handles are checked against the drawing's UCS table on writing. The list reads its records
 * through MakeRecord and passes KeepRecord as the test for which ones stay.
 */
#include "database/view.h"

#include <new>
#include <vector>

#include "core/resbuf.h"
#include "database/ext_dictionary_dwg.h"
#include "database/graph.h"
#include "database/object_record_parts.h"
#include "database/record_points.h"
#include "database/view_point_io.h"
#include "database/entity_dxf.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// The DWG record holds four bits of the view mode: perspective, front and
// back clipping, and whether the front clip lies at the eye, which is the
// opposite of the mode's bit.
constexpr std::int16_t kDwgModeBits[] = {FcView::kPerspective, FcView::kFrontClip, FcView::kBackClip};

// A mode with perspective alone gives the bits 1, 0, 0, 1: the last one is 1 because
// kFrontClipNotAtEye is clear.
void WriteDwgViewMode(FcFilerDwg& filer, std::int16_t mode) {
  for (const std::int16_t bit : kDwgModeBits) filer.WriteBit((mode & bit) != 0 ? 1 : 0);
  filer.WriteBit((mode & FcView::kFrontClipNotAtEye) != 0 ? 0 : 1);
}

// Rebuilds the mode from zero, so mode bits outside these four do not survive a DWG round trip.
// The bits 1, 0, 0, 1 give back perspective alone. On a failed read the mode may be left partly
// built.
bool ReadDwgViewMode(FcFilerDwg& filer, std::int16_t& mode) {
  mode = 0;
  std::uint8_t bit = 0;
  for (const std::int16_t modeBit : kDwgModeBits) {
    if (!filer.ReadBit(bit)) return false;
    if (bit != 0) mode = static_cast<std::int16_t>(mode | modeBit);
  }
  if (!filer.ReadBit(bit)) return false;
  if (bit == 0) mode = static_cast<std::int16_t>(mode | FcView::kFrontClipNotAtEye);
  return true;
}

// A UCS handle is written only while the drawing's UCS table holds it, so
// that the file never names a record it lacks.
FcHandle KeptUcsHandle(const FcFiler& filer, FcHandle handle) {
  // Without a drawing there is no table to check against, so the handle is given up as 0.
  const FcGraph* graph = filer.GetGraph();
  if (handle == 0 || graph == nullptr) return 0;
  return graph->GetUcsList().FindByHandle(handle) != nullptr ? handle : 0;
}

}  // namespace

FcView::FcView() {
  SetDwgType(kDwgType);
  SetRecordName("VIEW");
}

// Gives null instead of throwing when memory runs out.
FcObject* FcView::Create() { return new (std::nothrow) FcView(); }

// The DXF reader, AddNamed and RenameRecord set the name through here, so each of them also
// reports the rename.
void FcView::SetName(std::string_view name) {
  name_.assign(name);
  NoteRecordRenamed(*this);
}

int FcView::WriteDxf(FcFiler& filer) {
  WriteDxfRecordStart(*this, filer, "AcDbViewTableRecord", name_);
  filer.WriteInt(70, flags_);
  filer.WriteReal(40, height);
  WriteDxfPoint(filer, 10, centre);
  filer.WriteReal(41, width);
  WriteDxfViewPoint(filer, 11, direction);
  WriteDxfViewPoint(filer, 12, target);
  filer.WriteReal(42, lensLength);
  filer.WriteReal(43, frontClip);
  filer.WriteReal(44, backClip);
  filer.WriteAngle(50, twist);
  filer.WriteInt(71, viewMode);
  filer.WriteInt(281, renderMode);
  filer.WriteInt(72, hasUcs ? 1 : 0);
  // The UCS values stay in the record but are not written, so a view read back from the file does
  // not get them.
  if (!hasUcs) return kFcStatusOk;
  WriteDxfViewPoint(filer, 110, ucsOrigin);
  WriteDxfViewPoint(filer, 111, ucsXAxis);
  WriteDxfViewPoint(filer, 112, ucsYAxis);
  filer.WriteInt(79, orthographicType);
  filer.WriteReal(146, ucsElevation);
  // A handle of 0, whether unset or not found in the table, leaves its group out altogether.
  if (const FcHandle named = KeptUcsHandle(filer, namedUcs)) filer.WriteHandle(345, named);
  if (const FcHandle base = KeptUcsHandle(filer, baseUcs)) filer.WriteHandle(346, base);
  return kFcStatusOk;
}

// Groups that the file omits leave their members as they were. The name is the one group a record
// must have: without it the result is kFcStatusEnd even when the rest was read.
int FcView::ReadDxf(FcFiler& filer) {
  if (!ReadDxfRecordStart(*this, filer, "AcDbViewTableRecord")) return kFcStatusEnd;
  bool haveName = false;
  const int read = ReadDxfGroupsWithXdata(*this, filer, [this, &haveName](const FcResBuf& group) {
    switch (group.type) {
      case 2:
        // A group without text still counts as a name, an empty one; KeepRecord is what refuses
        // such a view.
        SetName(group.text != nullptr ? group.text : "");
        haveName = true;
        break;
      case 10:
        centre = {group.x, group.y};
        break;
      case 11:
        direction = ViewPointOf(group);
        break;
      case 12:
        target = ViewPointOf(group);
        break;
      case 40:
        height = group.realValue;
        break;
      case 41:
        width = group.realValue;
        break;
      case 42:
        lensLength = group.realValue;
        break;
      case 43:
        frontClip = group.realValue;
        break;
      case 44:
        backClip = group.realValue;
        break;
      case 50:
        twist = group.realValue;
        break;
      case 70:
        flags_ = static_cast<std::int16_t>(group.intValue);
        break;
      case 71:
        viewMode = static_cast<std::int16_t>(group.intValue);
        break;
      case 72:
        // The UCS groups are stored whether or not this flag is set, so their position relative to
        // it does not matter.
        hasUcs = group.intValue != 0;
        break;
      case 79:
        orthographicType = static_cast<std::int16_t>(group.intValue);
        break;
      case 110:
        ucsOrigin = ViewPointOf(group);
        break;
      case 111:
        ucsXAxis = ViewPointOf(group);
        break;
      case 112:
        ucsYAxis = ViewPointOf(group);
        break;
      case 146:
        ucsElevation = group.realValue;
        break;
      case 281:
        renderMode = static_cast<std::int16_t>(group.intValue);
        break;
      case 345:
        // Stored as read, with no lookup: whether the UCS exists is checked only when the view is
        // written.
        namedUcs = group.handle;
        break;
      case 346:
        baseUcs = group.handle;
        break;
      default:
        break;
    }
    return kFcStatusOk;
  });
  // A failure while reading the groups takes precedence over a missing name.
  if (read != kFcStatusOk) return read;
  return haveName ? kFcStatusOk : kFcStatusEnd;
}

// Files are written in the 2000 release only.
int FcView::WriteDwg(FcFilerDwg& filer) {
  // The order differs from DXF, with width before the centre and target before direction. A field
  // moved or added here needs the same change in ReadDwg, or the fields after it are misread.
  WriteDwgRecordStart(*this, filer, name_, true);
  filer.WriteBitDouble(height);
  filer.WriteBitDouble(width);
  WriteDwgRawPoint(filer, centre);
  WriteDwgViewPoint(filer, target);
  WriteDwgViewPoint(filer, direction);
  filer.WriteBitDouble(twist);
  filer.WriteBitDouble(lensLength);
  filer.WriteBitDouble(frontClip);
  filer.WriteBitDouble(backClip);
  WriteDwgViewMode(filer, viewMode);
  filer.WriteRawByte(static_cast<std::uint8_t>(renderMode));
  // The paper space bit is the only part of flags_ that this method writes itself.
  filer.WriteBit((flags_ & kPaperSpace) != 0 ? 1 : 0);
  filer.WriteBit(hasUcs ? 1 : 0);
  if (hasUcs) {
    WriteDwgViewPoint(filer, ucsOrigin);
    WriteDwgViewPoint(filer, ucsXAxis);
    WriteDwgViewPoint(filer, ucsYAxis);
    filer.WriteBitDouble(ucsElevation);
    filer.WriteBitShort(orthographicType);
  }
  WriteDwgRecordOwner(*this, filer);
  if (hasUcs) {
    // Unlike in DXF, a UCS that is not in the table is still written, as handle 0, because the
    // reader expects two handles whenever the UCS bit is set. The base UCS comes first.
    filer.WriteHandleRef(5, 0, KeptUcsHandle(filer, baseUcs));
    filer.WriteHandleRef(5, 0, KeptUcsHandle(filer, namedUcs));
  }
  EndDwgObject(filer);
  return kFcStatusOk;
}

int FcView::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordStart start;
  if (!ReadDwgNamedRecordStart(*this, filer, start)) return kFcStatusReadError;
  // The remaining fields of an xref-dependent view are left unread, and the result is still
  // success; KeepRecord refuses such records.
  if (start.xrefDependent) return kFcStatusOk;
  const bool release2000 = filer.GetVersion() >= FcFilerDwg::kVersion2000;
  // The chain stops at the first failed read, and members read before it keep their new values.
  if (!filer.ReadBitDouble(height) || !filer.ReadBitDouble(width) || !ReadDwgRawPoint(filer, centre) ||
      !ReadDwgViewPoint(filer, target) || !ReadDwgViewPoint(filer, direction) || !filer.ReadBitDouble(twist) ||
      !filer.ReadBitDouble(lensLength) || !filer.ReadBitDouble(frontClip) || !filer.ReadBitDouble(backClip) ||
      !ReadDwgViewMode(filer, viewMode))
    return kFcStatusReadError;
  // Files before the 2000 release have no render mode, paper space bit or UCS at this point, so
  // those members stay unchanged.
  if (release2000) {
    std::uint8_t render = 0;
    std::uint8_t paperSpace = 0;
    std::uint8_t ucs = 0;
    if (!filer.ReadRawChar(render) || !filer.ReadBit(paperSpace) || !filer.ReadBit(ucs)) return kFcStatusReadError;
    renderMode = render;
    // The bit is only ever added; a 0 in the file does not clear one that flags_ already has.
    if (paperSpace != 0) flags_ = static_cast<std::int16_t>(flags_ | kPaperSpace);
    hasUcs = ucs != 0;
    if (hasUcs && (!ReadDwgViewPoint(filer, ucsOrigin) || !ReadDwgViewPoint(filer, ucsXAxis) ||
                   !ReadDwgViewPoint(filer, ucsYAxis) || !filer.ReadBitDouble(ucsElevation) ||
                   !filer.ReadBitShort(orthographicType)))
      return kFcStatusReadError;
  }
  // One more handle follows the owner's. Its value is not used, but it has to be read to reach the
  // UCS handles behind it.
  FcHandle ignored = 0;
  if (!ReadDwgRecordOwnerHandles(filer, start.place, start.reactors, this) || !filer.ReadHandleRef(ignored, 0))
    return kFcStatusReadError;
  // Needs the same condition as the UCS data above, since the handles are present only along with
  // it.
  if (release2000 && hasUcs && (!filer.ReadHandleRef(baseUcs, 0) || !filer.ReadHandleRef(namedUcs, 0)))
    return kFcStatusReadError;
  return ReadDwgObjectEnd(filer, start.place) ? kFcStatusOk : kFcStatusReadError;
}

FcViewList::FcViewList() : FcSymbolList(kDwgType, 8, GrowthRule::kWhenOverfull) {}

// The casts in this class are unchecked and rely on MakeRecord creating nothing but FcView
// records.
std::string_view FcViewList::RecordName(const FcObject& record) const {
  return static_cast<const FcView&>(record).GetName();
}

void FcViewList::RenameRecord(FcObject& record, std::string_view name) { static_cast<FcView&>(record).SetName(name); }

// The owner is set before the record is handed out, so both the readers and AddNamed get a view
// that already belongs to this list.
std::unique_ptr<FcObject> FcViewList::MakeRecord() {
  std::unique_ptr<FcView> record(new (std::nothrow) FcView());
  if (record != nullptr) record->SetOwner(this);
  return record;
}

// Does not look for an existing view of that name, so a caller that wants no duplicate calls
// FindByName first. The name is set after the view has joined the list, so the rename is reported
// for a record already in it.
FcView* FcViewList::AddNamed(std::string_view name) {
  std::unique_ptr<FcObject> record = MakeRecord();
  if (record == nullptr) return nullptr;
  auto* view = static_cast<FcView*>(AppendRecord(std::move(record)));
  view->SetName(name);
  return view;
}

FcView* FcViewList::FindByName(std::string_view name) const { return static_cast<FcView*>(FindByNameNoCase(name)); }

bool FcViewList::KeepRecord(const FcObject& record) {
  const auto& view = static_cast<const FcView&>(record);
  return !view.GetName().empty() && !view.IsXrefDependent();
}

int FcViewList::WriteDxf(FcFiler& filer) {
  WriteDxfTable(filer, "VIEW");
  return kFcStatusOk;
}

int FcViewList::ReadDxf(FcFiler& filer) {
  return ReadDxfTable(
      filer, "VIEW", [this] { return MakeRecord(); }, KeepRecord);
}

// The control object is read to its end first and yields the handles of the views; the records
// themselves are then read by handle. Growing beforehand makes room for all of them at once.
int FcViewList::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  std::vector<FcHandle> handles;
  if (!ReadDwgControl(filer, ControlKind::kView, EntryRule::kOwnedOnly, place, handles) ||
      !ReadDwgObjectEnd(filer, place))
    return kFcStatusReadError;
  AttachDwgExtDictionary(*this, filer);
  Grow(static_cast<int>(handles.size()));
  return ReadDwgRecords(
      filer, handles, [this] { return MakeRecord(); }, KeepRecord);
}
