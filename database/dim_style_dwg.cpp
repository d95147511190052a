/*
 * Moves dimension styles and their table between memory and the DWG bit stream. A style is written
 * in one layout, that of release 2000, while ReadDwg picks one of two variable lists by the
 * stream's version. Those lists have no field markers, so position alone gives a value its
 * meaning, and the writer and the release 2000 reader have to stay in step. The table writes a
 * control object with the handles of its styles and then the styles; reading collects those
 * handles first and uses them to fetch the records. The handles or names of blocks and text style
 * are only stored here, and ResolveBlocks pairs them up after the whole drawing is read.
 */
#include <vector>

#include "database/dim_style.h"
#include "database/ext_dictionary_dwg.h"
#include "database/graph.h"
#include "filers/filer_dwg.h"

namespace {

// Makes the reads of one record's variables, each a call that fills a
// field and tells whether the stream held it, so that a record reads as
// one list in the order of its layout.
class VariableReads {
 public:
  explicit VariableReads(FcFilerDwg& filer) : filer_(filer) {}

  // The returned call refers to this object and to the field, so it has to run while both are
  // alive. Nothing is taken from the stream until it is invoked.
  auto Real(double& field) const {
    return [this, &field] { return filer_.ReadBitDouble(field); };
  }
  auto Bit(std::uint8_t& field) const {
    return [this, &field] { return filer_.ReadBit(field); };
  }
  auto Short(std::int16_t& field) const {
    return [this, &field] { return filer_.ReadBitShort(field); };
  }
  auto Char(std::uint8_t& field) const {
    return [this, &field] { return filer_.ReadRawChar(field); };
  }
  // A bit-short kept in a byte field.
  auto ShortToByte(std::uint8_t& field) const {
    return [this, &field] {
      std::int16_t value = 0;
      if (!filer_.ReadBitShort(value)) return false;
      // Only the low 8 bits are kept, so a stored 258 becomes 2. When the read fails the field is
      // left as it was.
      field = static_cast<std::uint8_t>(value);
      return true;
    };
  }
  // A raw char kept in a 16-bit field.
  auto CharToShort(std::int16_t& field) const {
    return [this, &field] {
      std::uint8_t value = 0;
      if (!filer_.ReadRawChar(value)) return false;
      // The byte is unsigned, so 200 arrives as 200 and not as a negative number.
      field = value;
      return true;
    };
  }
  auto Text(FcFixedText& field) const {
    return [this, &field] {
      std::string text;
      if (!filer_.ReadText(text)) return false;
      field = text;
      return true;
    };
  }

 private:
  FcFilerDwg& filer_;
};

// Release 2000 control objects of this table count, in a byte after the
// entries, further handles that follow the entry handles; the table does
// not keep them.
bool SkipExtraHandleCount(FcFilerDwg& filer) {
  std::uint8_t extra = 0;
  // For older streams the first test already answers true and no byte is consumed, which keeps the
  // following reads aligned.
  return filer.GetVersion() < FcFilerDwg::kVersion2000 || filer.ReadRawChar(extra);
}

// Every read of the group in order; false at the first that fails.
template <typename... Reads>
bool All(Reads... reads) {
  // The fold over && runs left to right and stops at the first failure. The parameters are calls
  // and not results because C++ does not fix the order in which arguments are evaluated; passing
  // finished reads could take the fields out of order.
  return (reads() && ...);
}

}  // namespace

// The sequence of writes up to the data size is the layout ReadDwgVariables2000 expects after the
// record's name. A variable added, dropped or moved on one side alone shifts every later value.
int FcDimStyle::WriteDwg(FcFilerDwg& filer) {
  BeginDwgObject(filer);
  filer.WriteBitLong(0);
  filer.WriteText(GetName());
  // The bit is stored inverted: 1 for a style in use, 0 for an unreferenced one.
  filer.WriteBit(unreferenced_ == 0 ? 1 : 0);
  filer.WriteBitShort(0);
  filer.WriteBit(0);
  filer.WriteText(dimpost.str());
  filer.WriteText(dimapost.str());
  for (const double value : {dimscale, dimasz, dimexo, dimdli, dimexe, dimrnd, dimdle, dimtp, dimtm})
    filer.WriteBitDouble(value);
  for (const std::uint8_t flag : {dimtol, dimlim, dimtih, dimtoh, dimse1, dimse2}) filer.WriteBit(flag);
  // The byte is widened by hand because a braced list in a range-for needs a single element type.
  for (const std::int16_t value : {std::int16_t{dimtad}, dimzin, dimazin}) filer.WriteBitShort(value);
  for (const double value : {dimtxt, dimcen, dimtsz, dimaltf, dimlfac, dimtvp, dimtfac, dimgap, dimaltrnd})
    filer.WriteBitDouble(value);
  filer.WriteBit(dimalt);
  // A byte in memory but a bit-short in the stream, which is why the reader takes it with
  // ShortToByte; dimjust below is treated the same way.
  filer.WriteBitShort(dimaltd);
  for (const std::uint8_t flag : {dimtofl, dimsah, dimtix, dimsoxd}) filer.WriteBit(flag);
  for (const std::int16_t value : {dimclrd, dimclre, dimclrt, dimadec, dimdec, dimtdec, dimaltu, dimalttd, dimaunit,
                                   dimfrac, dimlunit, dimdsep, dimtmove})
    filer.WriteBitShort(value);
  filer.WriteBitShort(dimjust);
  filer.WriteBit(dimsd1);
  filer.WriteBit(dimsd2);
  for (const std::int16_t value : {std::int16_t{dimtolj}, std::int16_t{dimtzin}, dimaltz, std::int16_t{dimalttz}})
    filer.WriteBitShort(value);
  filer.WriteBit(dimupt);
  filer.WriteBitShort(dimatfit);
  filer.WriteBitShort(dimlwd);
  filer.WriteBitShort(dimlwe);
  filer.WriteBit(0);
  // The size of the data part has to be taken after the last variable and before the first handle
  // reference, since the handles follow as a separate part.
  filer.SetDataBitSize(filer.GetBitsWritten());
  filer.WriteHandleRef(4, 0, GetOwner() != nullptr ? GetOwner()->GetHandle() : 0);
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(*this));
  // This null reference fills the place that ReadDwg consumes as xrefBlock, just before the text
  // style.
  filer.WriteHandleRef(5, 0, 0);
  // ReadDwg takes these five in the same order: text style, leader arrow, then the common, first
  // and second arrows.
  for (const FcHandle handle : {dimtxstyHandle, dimldrblkHandle, dimblkHandle, dimblk1Handle, dimblk2Handle})
    filer.WriteHandleRef(5, 0, handle);
  EndDwgObject(filer);
  return kFcStatusOk;
}

// Fields are filled in place, so a stream that ends early leaves the style partly overwritten and
// the caller has to discard it or treat it as failed. The fit goes to a local first because its
// range is checked before it may replace dimatfit.
int FcDimStyle::ReadDwgVariables2000(FcFilerDwg& filer) {
  std::int16_t fit = 0;
  std::uint8_t ignoredBit = 0;
  const VariableReads r(filer);
  const bool read =
      All(r.Text(dimpost), r.Text(dimapost), r.Real(dimscale), r.Real(dimasz), r.Real(dimexo), r.Real(dimdli),
          r.Real(dimexe), r.Real(dimrnd), r.Real(dimdle), r.Real(dimtp), r.Real(dimtm), r.Bit(dimtol), r.Bit(dimlim),
          r.Bit(dimtih), r.Bit(dimtoh), r.Bit(dimse1), r.Bit(dimse2), r.ShortToByte(dimtad), r.Short(dimzin),
          r.Short(dimazin), r.Real(dimtxt), r.Real(dimcen), r.Real(dimtsz), r.Real(dimaltf), r.Real(dimlfac),
          r.Real(dimtvp), r.Real(dimtfac), r.Real(dimgap), r.Real(dimaltrnd), r.Bit(dimalt), r.ShortToByte(dimaltd),
          r.Bit(dimtofl), r.Bit(dimsah), r.Bit(dimtix), r.Bit(dimsoxd)) &&
      All(r.Short(dimclrd), r.Short(dimclre), r.Short(dimclrt), r.Short(dimadec), r.Short(dimdec), r.Short(dimtdec),
          r.Short(dimaltu), r.Short(dimalttd), r.Short(dimaunit), r.Short(dimfrac), r.Short(dimlunit), r.Short(dimdsep),
          r.Short(dimtmove), r.ShortToByte(dimjust), r.Bit(dimsd1), r.Bit(dimsd2), r.ShortToByte(dimtolj),
          r.ShortToByte(dimtzin), r.Short(dimaltz), r.ShortToByte(dimalttz), r.Bit(dimupt), r.Short(fit),
          r.Short(dimlwd), r.Short(dimlwe), r.Bit(ignoredBit));
  if (!read) return kFcStatusReadError;
  // A fit no layout knows keeps the value the style had.
  if (fit >= 0 && fit <= 3) dimatfit = fit;
  return kFcStatusOk;
}

// This layout puts flags and small integers first, then reals, texts and colours. Arrows come as
// block names and not as handles. Variables it lacks, such as dimaltrnd, dimdsep and dimlwd, keep
// the values the style had before; for a table being read these come from the drawing's DIM system
// variables.
int FcDimStyle::ReadDwgVariablesR14(FcFilerDwg& filer) {
  std::uint8_t fit = 0;
  std::uint8_t ignoredBit = 0;
  const VariableReads r(filer);
  const bool read =
      All(r.Bit(dimtol), r.Bit(dimlim), r.Bit(dimtih), r.Bit(dimtoh), r.Bit(dimse1), r.Bit(dimse2), r.Bit(dimalt),
          r.Bit(dimtofl), r.Bit(dimsah), r.Bit(dimtix), r.Bit(dimsoxd), r.Char(dimaltd), r.CharToShort(dimzin),
          r.Bit(dimsd1), r.Bit(dimsd2), r.Char(dimtolj), r.Char(dimjust), r.Char(fit), r.Bit(dimupt), r.Char(dimtzin),
          r.CharToShort(dimaltz), r.Char(dimalttz), r.Char(dimtad), r.Short(dimlunit), r.Short(dimaunit),
          r.Short(dimdec), r.Short(dimtdec), r.Short(dimaltu), r.Short(dimalttd)) &&
      All(r.Real(dimscale), r.Real(dimasz), r.Real(dimexo), r.Real(dimdli), r.Real(dimexe), r.Real(dimrnd),
          r.Real(dimdle), r.Real(dimtp), r.Real(dimtm), r.Real(dimtxt), r.Real(dimcen), r.Real(dimtsz), r.Real(dimaltf),
          r.Real(dimlfac), r.Real(dimtvp), r.Real(dimtfac), r.Real(dimgap), r.Text(dimpost), r.Text(dimapost),
          r.Text(dimblk), r.Text(dimblk1), r.Text(dimblk2), r.Short(dimclrd), r.Short(dimclre), r.Short(dimclrt),
          r.Bit(ignoredBit));
  if (!read) return kFcStatusReadError;
  // One old value sets both DIMATFIT and DIMTMOVE. It is applied only after the whole list was
  // read, so a failed read changes neither.
  SetOldFit(fit);
  return kFcStatusOk;
}

int FcDimStyle::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  std::string name;
  bool dependent = false;
  if (!ReadDwgObjectStart(filer, kDwgType, place) || !ReadDwgReactorCount(filer, place, reactors) ||
      !ReadDwgRecordName(filer, name, dependent))
    return kFcStatusReadError;
  SetName(name);
  // A style that depends on an external reference keeps just its name and the mark. The return
  // comes before the variables, the handles and the closing check, so its other values stay as
  // they were.
  if (dependent) {
    SetXrefDependent(true);
    return kFcStatusOk;
  }
  const bool release2000 = filer.GetVersion() >= FcFilerDwg::kVersion2000;
  const int variables = release2000 ? ReadDwgVariables2000(filer) : ReadDwgVariablesR14(filer);
  if (variables != kFcStatusOk || !ReadDwgRecordOwnerHandles(filer, place, reactors, this)) return kFcStatusReadError;
  // Covers both layouts, since either list may have stored a 0 here.
  if (dimscale == 0.0) dimscale = 1.0;
  FcHandle xrefBlock = 0;
  // The first reference is read only to step past it; the text style's handle stands behind it.
  if (!filer.ReadHandleRef(xrefBlock, 0) || !ReadHandleWithCode(filer, 5, dimtxstyHandle)) return kFcStatusReadError;
  // Older records named their arrows in the variable list and hold no such handles, so reading
  // four more would run past their own references.
  if (release2000 && !(ReadHandleWithCode(filer, 5, dimldrblkHandle) && ReadHandleWithCode(filer, 5, dimblkHandle) &&
                       ReadHandleWithCode(filer, 5, dimblk1Handle) && ReadHandleWithCode(filer, 5, dimblk2Handle)))
    return kFcStatusReadError;
  return ReadDwgObjectEnd(filer, place) ? kFcStatusOk : kFcStatusReadError;
}

int FcDimStyleList::WriteDwg(FcFilerDwg& filer) {
  BeginDwgObject(filer);
  filer.WriteBitLong(0);
  filer.WriteBitLong(GetCount());
  // The count of further handles, the byte SkipExtraHandleCount reads back; none are written.
  filer.WriteRawByte(0);
  filer.SetDataBitSize(filer.GetBitsWritten());
  filer.WriteHandleRef(4, 0, 0);
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(*this));
  WriteRecordHandles(filer, 0);
  EndDwgObject(filer);
  WriteDwgRecords(filer);
  return kFcStatusOk;
}

int FcDimStyleList::ReadDwg(FcFilerDwg& filer) {
  // Existing styles go first, so a failed read leaves the table without its former contents.
  RemoveAll();
  if (const FcGraph* graph = filer.GetGraph()) {
    if (const FcHandle control = graph->GetSysVars().HeaderHandles.dimStyleControl) SetHandle(control);
  }
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  std::int32_t count = 0;
  std::vector<FcHandle> handles;
  // The tests run left to right in stream order. A count below 0 or above the record's size cannot
  // be true and is refused before entries are collected: with a size of 40, a count of 41 fails.
  if (!ReadDwgObjectStart(filer, kDwgType, place) || !ReadDwgReactorCount(filer, place, reactors) ||
      !filer.ReadBitLong(count) || count < 0 || count > place.size || !SkipExtraHandleCount(filer) ||
      !ReadDwgRecordOwnerHandles(filer, place, reactors, this) ||
      !ReadDwgEntryHandles(filer, place, count, EntryRule::kOwnedOnly, "DIMSTYLE", handles) || !ReadDwgObjectEnd(filer, place))
    return kFcStatusReadError;
  AttachDwgExtDictionary(*this, filer);
  // Room is made for the handles really collected, not for the count the stream announced.
  Grow(static_cast<int>(handles.size()));
  // The first callback makes each style with the drawing's DIM variables as its start; the second
  // accepts a record only when it has a name, which an xref-dependent one has too.
  return ReadDwgRecords(
      filer, handles, [this, &filer] { return NewStyleForReading(filer); },
      [](const FcObject& record) { return !static_cast<const FcDimStyle&>(record).GetName().empty(); });
}
