#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_pages.h"
#include "core/paths.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/header_vars.h"
#include "database/linetype_styles.h"
#include "database/object_extensions.h"
#include "database/object_factory.h"
#include "entities/polylines/polyline.h"
#include "files/dwg_file.h"
#include "files/text_code_page_on_read.h"
#include "filers/dwg_sections.h"
#include "filers/little_endian.h"

namespace {

// A preview BMP stands behind a 14-byte file header.
constexpr std::uint32_t kBmpFileHeaderSize = 14;
constexpr std::uint32_t kBmpInfoHeaderSize = 40;
// The preview of a file without usable header: 8 bits with 256 colours.
constexpr std::uint32_t kDefaultPixelOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize + 256 * 4;
constexpr std::uint8_t kPreviewBitmapCode = 2;
constexpr std::uint8_t kPreviewMetafileCode = 3;

// Where the pixels of the stored bitmap start in the BMP file: after the
// file header, the information header and the colour table that the
// information header announces.
std::uint32_t PixelOffset(const std::vector<char>& dib) {
  if (dib.size() < kBmpInfoHeaderSize || LoadLittleEndian32(dib.data()) != kBmpInfoHeaderSize) return kDefaultPixelOffset;
  const std::uint32_t bitCount = LoadLittleEndian32(dib.data() + 14) & 0xFFFF;
  const std::uint32_t compression = LoadLittleEndian32(dib.data() + 16);
  std::uint32_t colours = LoadLittleEndian32(dib.data() + 32);
  if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
  if (colours > 256) colours = 256;
  const std::uint32_t masks = compression == 3 ? 12 : 0;
  return kBmpFileHeaderSize + kBmpInfoHeaderSize + masks + colours * 4;
}

void AppendLittleEndian32(std::vector<char>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A map that lists a handle more than once names two records for one
// object, and a lookup would take either of them: the one that holds the
// handle stays, and each record dropped is told as repaired.
void KeepOneRecordPerHandle(FcFilerDwg& filer, const FcClassList& classes) {
  const std::vector<FcObjectMapEntry> dropped =
      filer.GetObjectMap().KeepOnePerHandle([&filer](const FcObjectMapEntry& entry) {
        std::int16_t type = 0;
        FcHandle own = 0;
        return filer.ReadRecordIdentity(entry, type, own) && own == entry.handle;
      });
  for (const FcObjectMapEntry& entry : dropped) {
    std::int16_t type = 0;
    FcHandle own = 0;
    filer.ReadRecordIdentity(entry, type, own);
    filer.CountRepair(DwgTypeRecordName(classes, type));
  }
}

// Named views are kept, but no drawing depends on them: views that do not
// read are left out and counted as repaired, and the drawing opens.
void ReadViews(FcViewList& views, FcFilerDwg& filer) {
  const std::size_t claims = filer.GetClaimCount();
  if (views.ReadDwg(filer) == kFcStatusOk) return;
  views.RemoveAll();
  filer.ReleaseClaimsSince(claims);
  filer.CountRepair("VIEW");
}

// A handle of the file that no object holds: the map lacks it, and the
// objects made while reading took theirs from the seed on.
bool IsUnheldFileHandle(const FcFilerDwg& filer, FcHandle handle, FcHandle firstMadeHandle) {
  return handle != 0 && handle < firstMadeHandle && filer.FindObjectOffset(handle) < 0;
}

// Every drawing holds the linetypes ByLayer, ByBlock and Continuous; one
// the file lacks is made again, as a DXF file without it gets it, under the
// handle the file gives it where no other record holds that: the layers
// and entities read next name it by that handle. The record made, or null.
FcLineType* MakeMissingLinetype(FcGraph& graph, FcFilerDwg& filer, std::string_view name, FcHandle fileHandle,
                                FcHandle firstMadeHandle) {
  FcLinetypeList& linetypes = graph.GetLinetypeList();
  if (linetypes.FindByName(name) != nullptr) return nullptr;
  FcLineType* made = linetypes.AddNew();
  if (made == nullptr) return nullptr;
  made->SetName(name);
  if (IsUnheldFileHandle(filer, fileHandle, firstMadeHandle) && linetypes.FindByHandle(fileHandle) == nullptr) {
    made->SetHandle(fileHandle);
  } else {
    graph.TakeHandle(*made);
  }
  filer.CountRepair("LTYPE");
  return made;
}

bool ReadDwgTables(FcGraph& graph, FcFilerDwg& filer) {
  const FcHeaderHandles& handles = graph.GetSysVars().HeaderHandles;
  const FcHandle firstMadeHandle = graph.GetHandleSeed();
  // The named-object dictionary is read after the tables whose records may
  // name it as theirs; it stays the drawing's.
  filer.ClaimObject(handles.namedObjectDictionary);

  graph.GetAppIdList().SetHandle(handles.appIdControl);
  if (graph.GetAppIdList().ReadDwg(filer) != kFcStatusOk) return false;

  if (graph.GetTextStyleList().ReadDwg(filer) != kFcStatusOk) return false;
  if (graph.GetTextStyleList().Find("standard") == nullptr) {
    graph.FindOrCreateTextStyle("standard");
    filer.CountRepair("STYLE");
  }
  // A drawing read over an older one must not keep pointing at a style the
  // read deleted.
  graph.SetCurrentTextStyleByHandle(handles.currentTextStyle);
  if (graph.GetTextStyleList().FindByHandle(handles.currentTextStyle) == nullptr) graph.SetCurrentTextStyle("standard");

  FcLinetypeList& linetypes = graph.GetLinetypeList();
  if (linetypes.ReadDwg(filer) != kFcStatusOk) return false;
  BindLinetypeShapeStyles(graph, filer);
  MakeMissingLinetype(graph, filer, "ByLayer", handles.byLayerLinetype, firstMadeHandle);
  MakeMissingLinetype(graph, filer, "ByBlock", handles.byBlockLinetype, firstMadeHandle);
  if (FcLineType* continuous =
          MakeMissingLinetype(graph, filer, "Continuous", handles.continuousLinetype, firstMadeHandle)) {
    continuous->SetDescription("Solid Line");
  }
  graph.SetCurrentLinetypeByHandle(handles.currentLinetype);
  if (linetypes.FindByHandle(handles.currentLinetype) == nullptr) graph.SetCurrentLinetype("ByLayer");

  if (graph.GetLayerList().ReadDwg(filer) != kFcStatusOk) return false;
  if (graph.GetLayerList().FindByName("0") == nullptr) {
    graph.FindOrCreateLayer("0");
    filer.CountRepair("LAYER");
  }
  graph.SetCurrentLayerByHandle(handles.currentLayer);

  if (graph.GetDimStyleList().ReadDwg(filer) != kFcStatusOk) return false;
  graph.SetCurrentDimStyleByHandle(handles.currentDimStyle);
  // A handle that names no style would leave none current, and the
  // dimension variables with the header's values, which no style's rules
  // have seen; the name falls back to the first style as a DXF file's does.
  if (graph.GetCurrentDimStyle() == nullptr) graph.SetCurrentDimStyle(graph.GetSysVars().dimstyle.str());

  if (graph.GetUcsList().ReadDwg(filer) != kFcStatusOk) return false;
  if (graph.GetViewportList().ReadDwg(filer) != kFcStatusOk) return false;
  ReadViews(graph.GetViewList(), filer);

  // The one part whose damage is tolerated: the defaults are made again
  // after the read.
  FcDictionary& namedObjects = graph.GetNamedObjects();
  namedObjects.RemoveAll();
  namedObjects.SetHandle(handles.namedObjectDictionary);
  // As from DXF: the entries the program does not use would come back as
  // empty dictionaries once the records they hold were passed over.
  namedObjects.SetKnownEntriesOnly(true);
  const std::size_t claims = filer.GetClaimCount();
  const bool namedObjectsRead = namedObjects.ReadDwg(filer) == kFcStatusOk;
  if (!namedObjectsRead) {
    namedObjects.RemoveAll();
    DropExtensions(namedObjects);
    filer.ReleaseClaimsSince(claims);
  }
  namedObjects.RemoveUnresolved(true);
  // The group dictionary is made again with the other default objects
  // after the read; the user is told.
  if (!namedObjectsRead || namedObjects.GetAt("ACAD_GROUP") == nullptr) filer.CountRepair("DICTIONARY");

  graph.GetBlockList().SetGraph(&graph);
  return graph.GetBlockList().ReadDwg(filer) == kFcStatusOk;
}

// The bindings after the tables: arrowheads, the active viewport, the
// file's name, model space and the reserved tables' handles.
bool BindDrawing(FcGraph& graph, FcFilerDwg& filer) {
  FcSystemVar& vars = graph.GetSysVars();
  const FcHeaderHandles& handles = vars.HeaderHandles;
  graph.GetDimStyleList().ResolveBlockNames();
  // The arrow names are known only now that the blocks are read: the
  // dimension variables take them from the current style again.
  if (const FcDimStyle* current = graph.GetCurrentDimStyle()) SetDimVarsFromStyle(vars, *current);

  FcViewport& active = graph.GetViewportList().GetActive();
  if (active.GetHandle() == 0) active.SetHandle(TakeHandle(graph.GetHandleSeed()));

  const std::string path = filer.GetFilePath();
  if (!path.empty()) {
    vars.SetDwgName(filer.GetFileName());
    vars.SetDwgPrefix(PathDirectory(path));
  }
  vars.dwgtitled = 1;

  FcBlockList& blocks = graph.GetBlockList();
  FcBlock* modelSpace = blocks.FindByHandle(handles.modelSpaceBlock);
  if (modelSpace == nullptr || blocks.FindByHandle(handles.paperSpaceBlock) == nullptr) return false;
  graph.SetCurrentBlock(modelSpace);
  graph.SetCurrentEntitySet(&modelSpace->GetEntities());
  modelSpace->GetEntities().SetGrowthStep(kFcModelSpaceGrowth);

  graph.GetViewList().SetHandle(handles.viewControl);
  graph.GetViewHeaderCtrl().SetHandle(handles.viewportEntityHeaderControl);
  return true;
}

}  // namespace

FcDwgReadResult ReadDwgFile(FcGraph& graph, FcFilerDwg& filer) {
  FcDwgSections sections;
  switch (ReadDwgVersion(filer, sections)) {
    case FcDwgVersionResult::kRead:
      break;
    case FcDwgVersionResult::kOtherRelease:
      return FcDwgReadResult::kOtherRelease;
    case FcDwgVersionResult::kNotDwg:
      return FcDwgReadResult::kError;
  }
  filer.SetGraph(&graph);

  filer.Seek(kDwgCodePageOffset, FcSeekOrigin::kBegin);
  std::uint8_t low = 0;
  std::uint8_t high = 0;
  if (!filer.ReadRawChar(low) || !filer.ReadRawChar(high)) return FcDwgReadResult::kError;
  FcSystemVar& vars = graph.GetSysVars();
  vars.SetCodePage(DwgCodePageToCodePage(low | (high << 8)));
  filer.SetCodePage(static_cast<std::uint16_t>(vars.dwgcodepage));
  TranscodeTextsFromHere(graph, filer);

  if (!ReadSectionLocators(filer, sections) || !ReadObjectMap(filer, sections) || !CheckObjectRecords(filer)) {
    return FcDwgReadResult::kError;
  }
  if (ReadDwgHeader(vars, filer, sections.locators[kDwgHeaderVariablesRecord]) != 0) return FcDwgReadResult::kError;
  if (const std::optional<bool> metric = ReadDwgMeasurement(filer, sections)) vars.measurement = *metric ? 1 : 0;
  // The seed the header gives may lie behind handles of the file; new
  // objects must never take those.
  const std::vector<FcObjectMapEntry>& objects = filer.GetObjectMap().Entries();
  if (!objects.empty()) RaiseHandleSeed(vars.handseed, objects.back().handle);
  if (vars.handseed > kFcLargestFileHandleSeed) return FcDwgReadResult::kError;
  if (graph.GetClassList().ReadDwg(filer, sections.locators[kDwgClassesRecord]) != 0) return FcDwgReadResult::kError;
  KeepOneRecordPerHandle(filer, graph.GetClassList());
  filer.StepProgress(1);

  if (!ReadDwgTables(graph, filer) || !BindDrawing(graph, filer)) return FcDwgReadResult::kError;
  FitReadPolylines(graph);
  graph.SetSkippedRecords(filer.GetSkippedByKind());
  graph.SetRepairedValues(filer.GetRepairedByKind());
  TakeTextCodePageOnRead(graph);
  return FcDwgReadResult::kDone;
}

bool ReadDwgPreviewImage(FcFile& output, FcFilerDwg& filer) {
  FcDwgSections sections;
  if (ReadDwgVersion(filer, sections) != FcDwgVersionResult::kRead) return false;
  const std::int64_t address = sections.previewAddress;
  if (filer.Seek(address, FcSeekOrigin::kBegin) != address || !filer.CheckSentinel(kDwgPreviewStartSentinel)) {
    return false;
  }
  std::uint32_t overallSize = 0;
  std::uint8_t count = 0;
  if (!filer.ReadRawLong(overallSize) || !filer.ReadRawChar(count) || static_cast<std::int8_t>(count) <= 0) {
    return false;
  }
  std::uint32_t bitmapStart = 0;
  std::uint32_t bitmapSize = 0;
  std::uint32_t metafileStart = 0;
  std::uint32_t metafileSize = 0;
  // Every entry gives its place and size, whatever its code: one of a
  // code not used here is passed over whole.
  for (int i = 0; i < count; ++i) {
    std::uint8_t code = 0;
    std::uint32_t start = 0;
    std::uint32_t size = 0;
    if (!filer.ReadRawChar(code) || !filer.ReadRawLong(start) || !filer.ReadRawLong(size)) return false;
    if (code == kPreviewBitmapCode) {
      bitmapStart = start;
      bitmapSize = size;
    } else if (code == kPreviewMetafileCode) {
      metafileStart = start;
      metafileSize = size;
    }
  }
  const std::int64_t length = filer.GetFile()->GetLength();
  if (bitmapStart == 0 || bitmapSize == 0 || std::int64_t{bitmapStart} + bitmapSize > length) return false;
  std::vector<char> dib(filer.GetFile()->Data() + bitmapStart, filer.GetFile()->Data() + bitmapStart + bitmapSize);

  std::vector<char> bmp;
  bmp.reserve(kBmpFileHeaderSize + dib.size());
  bmp.push_back('B');
  bmp.push_back('M');
  AppendLittleEndian32(bmp, bitmapSize + kBmpFileHeaderSize);
  AppendLittleEndian32(bmp, 0);
  AppendLittleEndian32(bmp, PixelOffset(dib));
  bmp.insert(bmp.end(), dib.begin(), dib.end());
  output.Seek(0, FcSeekOrigin::kBegin);
  output.Write(bmp.data(), bmp.size());

  std::int64_t after = std::int64_t{bitmapStart} + bitmapSize;
  if (metafileStart > 0 && metafileSize > 0) {
    after = std::int64_t{metafileStart} + metafileSize;
    if (after > length) return false;
  }
  return filer.Seek(after, FcSeekOrigin::kBegin) == after && filer.CheckSentinel(kDwgPreviewEndSentinel);
}
