/*
 * Copies image definitions and the reactors that tie them to images, and moves both through DXF
 * and DWG records. Writing a definition puts out the records of its reactors first, then its own,
 * which lists their handles. Reading does not refill that list: it takes the definition's fields,
 * then goes through LoadAfterRead, which needs the path and the loaded flag already set. A
 * definition owns its reactors and deletes them with itself. The loaded flag and the picture are
 * separate states, so the flag can be on while the picture is empty.
 */
#include "entities/blocks/raster_image.h"

#include <algorithm>
#include <new>

#include "core/code_pages.h"
#include "core/paths.h"
#include "core/resbuf.h"
#include "database/dictionary.h"
#include "entities/blocks/image_read_memo.h"
#include "database/ext_dictionary_dwg.h"
#include "database/object_own_groups.h"
#include "database/object_record_parts.h"
#include "database/symbol_list.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// Passes over count handle references, each checked to start inside the
// record.
bool SkipDwgHandles(FcFilerDwg& filer, const FcDwgRecordPlace& place, std::int32_t count) {
  // The count comes from the record itself, so the room left is checked before each handle: a
  // damaged, huge count ends with false at the record's end instead of running into the next
  // record. A count of zero or less reads nothing and succeeds.
  FcHandle ignored = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    if (RecordBytesLeft(filer, place) <= 0 || !filer.ReadHandleRef(ignored, 0)) return false;
  }
  return true;
}

}  // namespace

void FcReactorArray::Add(FcRasterImageDefReactor* reactor) {
  if (reactor == nullptr) return;
  // Grows while one place is still spare: the first reactor raises the capacity from 0 to 4, the
  // fourth (3 + 1 >= 4) to 8 and the eighth to 12.
  if (GetCount() + 1 >= capacity_) {
    capacity_ += 4;
    items_.reserve(static_cast<std::size_t>(capacity_));
  }
  items_.push_back(reactor);
}

void FcReactorArray::Clear(bool deleteReactors) {
  // Without the flag the pointers are only forgotten, and the reactors must have another owner. A
  // second call finds an empty list, so the definition's destructor and the array's own can both
  // clear it.
  if (deleteReactors) {
    for (FcRasterImageDefReactor* reactor : items_) delete reactor;
  }
  items_.clear();
  items_.shrink_to_fit();
  capacity_ = 0;
}

FcRasterImageDefReactor::FcRasterImageDefReactor() { SetRecordName(kRecordName); }

FcObject* FcRasterImageDefReactor::Create() { return new (std::nothrow) FcRasterImageDefReactor; }

FcObject* FcRasterImageDefReactor::CloneWhole() const {
  auto* copy = new (std::nothrow) FcRasterImageDefReactor;
  if (copy == nullptr) return nullptr;
  CopyWholeInto(*copy);
  copy->classVersion_ = classVersion_;
  copy->imageHandle_ = imageHandle_;
  return copy;
}

int FcRasterImageDefReactor::WriteDxf(FcFiler& filer) {
  FcObject::WriteDxf(filer);
  // The image is written twice under 330: before the subclass marker as the reactor's owner, and
  // after it as the reactor's own field.
  filer.WriteHandle(330, imageHandle_);
  filer.WriteString(100, "AcDbRasterImageDefReactor");
  filer.WriteInt(90, classVersion_);
  filer.WriteHandle(330, imageHandle_);
  return kFcStatusOk;
}

int FcRasterImageDefReactor::ReadDxf(FcFiler& filer) {
  if (!ReadObjectStart(*this, filer, "AcDbRasterImageDefReactor")) return kFcStatusEnd;
  return ReadObjectOwnGroups(*this, filer, [this](const FcResBuf& group) {
    if (group.type == 90) classVersion_ = group.intValue;
    if (group.type == 330) imageHandle_ = group.handle;
  });
}

int FcRasterImageDefReactor::WriteDwg(FcFilerDwg& filer) {
  BeginDwgObject(filer);
  filer.WriteBitLong(0);
  filer.WriteBitLong(classVersion_);
  // Marks where the data ends and the handles begin, so it must come after the last data field and
  // before the first handle.
  filer.SetDataBitSize(filer.GetBitsWritten());
  filer.WriteHandleRef(4, 0, imageHandle_);
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(*this));
  EndDwgObject(filer);
  return kFcStatusOk;
}

int FcRasterImageDefReactor::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  std::int32_t version = 0;
  FcHandle image = 0;
  FcHandle ignored = 0;
  // The order of the tests is the order of the fields in the record, and the first failure stops
  // the reading. Values go into locals and reach the members only after the record's end is
  // accepted, so a failed read leaves the reactor as it was.
  if (!ReadDwgObjectStart(filer, GetDwgType(), place) || !ReadDwgReactorCount(filer, place, reactors) ||
      !filer.ReadBitLong(version) || !filer.ReadHandleRef(image, 0) ||
      !SkipDwgHandles(filer, place, reactors) || !ReadHandleWithCode(filer, 3, ignored) ||
      !ReadDwgObjectEnd(filer, place)) {
    return kFcStatusReadError;
  }
  classVersion_ = version;
  imageHandle_ = image;
  return kFcStatusOk;
}


FcRasterImageDef::FcRasterImageDef() { SetRecordName(kRecordName); }

FcRasterImageDef::~FcRasterImageDef() { reactors_.Clear(true); }

FcObject* FcRasterImageDef::Create() { return new (std::nothrow) FcRasterImageDef; }

FcObject* FcRasterImageDef::CloneWhole() const {
  auto* copy = new (std::nothrow) FcRasterImageDef;
  if (copy == nullptr) return nullptr;
  CopyWholeInto(*copy);
  copy->classVersion_ = classVersion_;
  copy->filePath_ = filePath_;
  copy->resolvedPath_ = resolvedPath_;
  copy->normalizedSize_ = normalizedSize_;
  copy->pixelSize_ = pixelSize_;
  // The flag is copied but the picture is not: a copy of a loaded definition has the flag on, yet
  // IsImageLoaded answers false until something loads it.
  copy->loaded_ = loaded_;
  copy->resolutionUnits_ = resolutionUnits_;
  copy->writeMark_ = writeMark_;
  copy->live_ = live_;
  return copy;
}

int FcRasterImageDef::GetCount() const { return reactors_.GetCount(); }

void FcRasterImageDef::SetFilePath(std::string_view path, int codePage) {
  filePath_ = WholeCharactersWithin(path, kMaxPath, codePage);
}

void FcRasterImageDef::UnloadImage() { FreePicture(); }

void FcRasterImageDef::SetLoaded(bool loaded) {
  // With an empty path a request to load falls through and unloads instead, so the flag set here
  // always has a path behind it.
  if (loaded && !filePath_.empty()) {
    loaded_ = 1;
    return;
  }
  FreePicture();
  loaded_ = 0;
}

void FcRasterImageDef::CopyFrom(const FcRasterImageDef& other) {
  FcObject::Copy(other);
  filePath_ = other.filePath_;
  resolvedPath_ = other.resolvedPath_;
  pixelSize_ = other.pixelSize_;
  normalizedSize_ = other.normalizedSize_;
  // Must follow the copying of the path, which SetLoaded tests: before it, a new definition with
  // an empty path would end up unloaded although the other is loaded.
  SetLoaded(other.loaded_ != 0);
  resolutionUnits_ = other.resolutionUnits_;
}

void FcRasterImageDef::LoadAfterRead(const FcFiler& filer) {
  // Loading settles the sizes and the resolved path from the file itself,
  // also for a definition the user keeps unloaded; its pixels are then
  // let go at once.
  const std::string drawingPath = filer.GetFilePath();
  const std::string firstFolder = drawingPath.empty() ? std::string() : PathDirectory(drawingPath);
  FcImageReadMemo* memo = ImageReadMemoOnThisThread();
  // With a memo on this thread, the search goes through it, and it must be told the graph and
  // folder before LoadWith uses it. The result of loading is not passed on, so a missing picture
  // file does not fail the reading of the record.
  if (memo == nullptr) {
    LoadFrom(filer.GetGraph(), firstFolder);
  } else {
    memo->LookFrom(filer.GetGraph(), firstFolder);
    LoadWith(filer.GetGraph(), *memo);
  }
  if (loaded_ == 0) UnloadImage();
}

int FcRasterImageDef::WriteDxf(FcFiler& filer) {
  for (int i = 0; i < reactors_.GetCount(); ++i) {
    reactors_.GetAt(i)->WriteDxfRecord(filer);
    filer.StepProgress(1);
  }
  FcObject::WriteDxf(filer);
  filer.WriteString(102, "{ACAD_REACTORS");
  // The owner heads the group, so two reactors give three 330 lines.
  filer.WriteHandle(330, OwnerHandleOf(*this));
  for (int i = 0; i < reactors_.GetCount(); ++i) filer.WriteHandle(330, reactors_.GetAt(i)->GetHandle());
  filer.WriteString(102, "}");
  filer.WriteString(100, "AcDbRasterImageDef");
  filer.WriteInt(90, classVersion_);
  filer.WriteString(1, filePath_);
  filer.WriteReal(10, pixelSize_.x);
  filer.WriteReal(20, pixelSize_.y);
  filer.WriteReal(11, normalizedSize_.x);
  filer.WriteReal(21, normalizedSize_.y);
  filer.WriteInt(280, loaded_);
  filer.WriteInt(281, resolutionUnits_);
  return kFcStatusOk;
}

int FcRasterImageDef::ReadDxf(FcFiler& filer) {
  if (!ReadObjectStart(*this, filer, "AcDbRasterImageDef")) return kFcStatusEnd;
  // Groups go straight into the members, so those taken before a failure stay. The point groups 10
  // and 11 arrive with both coordinates, which is why 20 and 21 have no case.
  const int result = ReadObjectOwnGroups(*this, filer, [this, &filer](const FcResBuf& group) {
    switch (group.type) {
      case 1:
        SetFilePath(group.text != nullptr ? group.text : "", filer.TextCodePage());
        break;
      case 10:
        pixelSize_ = {group.x, group.y};
        break;
      case 11:
        normalizedSize_ = {group.x, group.y};
        break;
      case 90:
        classVersion_ = group.intValue;
        break;
      case 280:
        loaded_ = static_cast<std::int16_t>(group.intValue);
        break;
      case 281:
        resolutionUnits_ = static_cast<std::int16_t>(group.intValue);
        break;
      default:
        break;
    }
  });
  if (result != kFcStatusOk) return result;
  LoadAfterRead(filer);
  return kFcStatusOk;
}

int FcRasterImageDef::WriteDwg(FcFilerDwg& filer) {
  for (int i = 0; i < reactors_.GetCount(); ++i) {
    reactors_.GetAt(i)->WriteDwg(filer);
    filer.StepProgress(1);
  }
  const FcHandle owner = OwnerHandleOf(*this);
  // Begun only after the reactors are written, since each of them begins and ends a record of its
  // own on the same filer.
  BeginDwgObject(filer);
  // The owner counts as a reactor too. With two reactors the count is 3 and four handles follow:
  // the owner as parent, the owner again as first reactor, then the two. ReadDwg therefore skips
  // the count plus one.
  filer.WriteBitLong(reactors_.GetCount() + 1);
  filer.WriteBitLong(classVersion_);
  filer.WriteRawDouble(pixelSize_.x);
  filer.WriteRawDouble(pixelSize_.y);
  filer.WriteText(filePath_);
  filer.WriteBit(loaded_ != 0 ? 1 : 0);
  filer.WriteRawByte(static_cast<std::uint8_t>(resolutionUnits_));
  filer.WriteRawDouble(normalizedSize_.x);
  filer.WriteRawDouble(normalizedSize_.y);
  filer.SetDataBitSize(filer.GetBitsWritten());
  filer.WriteHandleRef(4, 0, owner);
  filer.WriteHandleRef(4, 0, owner);
  for (int i = 0; i < reactors_.GetCount(); ++i) filer.WriteHandleRef(4, 0, reactors_.GetAt(i)->GetHandle());
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(*this));
  EndDwgObject(filer);
  return kFcStatusOk;
}

int FcRasterImageDef::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  std::int32_t version = 0;
  FcPoint2d pixelSize;
  std::string path;
  std::uint8_t loaded = 0;
  std::uint8_t units = 0;
  FcPoint2d normalized;
  FcHandle ignored = 0;
  // The parent and the reactors (the owner among them) are dropped: the
  // drawing rebuilds the reactors after loading.
  if (!ReadDwgObjectStart(filer, GetDwgType(), place) || !ReadDwgReactorCount(filer, place, reactors) ||
      !filer.ReadBitLong(version) || !filer.ReadRawDouble(pixelSize.x) || !filer.ReadRawDouble(pixelSize.y) ||
      !filer.ReadText(path) || !filer.ReadBit(loaded) || !filer.ReadRawChar(units) ||
      !filer.ReadRawDouble(normalized.x) || !filer.ReadRawDouble(normalized.y) ||
      !SkipDwgHandles(filer, place, reactors + 1) || !ReadHandleWithCode(filer, 3, ignored) ||
      !ReadDwgObjectEnd(filer, place)) {
    return kFcStatusReadError;
  }
  classVersion_ = version;
  pixelSize_ = pixelSize;
  // Reached only when the whole record was read, so a failure above changes no member. The path is
  // cut to its limit here, in the file's code page, before loading looks for it.
  SetFilePath(path, filer.TextCodePage());
  loaded_ = loaded;
  resolutionUnits_ = static_cast<std::int16_t>(units);
  normalizedSize_ = normalized;
  LoadAfterRead(filer);
  return kFcStatusOk;
}
