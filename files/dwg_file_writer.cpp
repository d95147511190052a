#include <algorithm>
#include <cerrno>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/code_pages.h"
#include "core/paths.h"
#include "core/resbuf.h"
#include "database/drawing_changed.h"
#include "database/graph.h"
#include "database/graph_references.h"
#include "database/header_vars.h"
#include "database/mline_style.h"
#include "entities/blocks/raster_image.h"
#include "files/drawing_extents.h"
#include "files/dwg_file.h"
#include "files/write_failure.h"
#include "filers/dwg_sections.h"
#include "filers/dxf_values.h"
#include "filers/file_object.h"
#include "platform/frame_link.h"

namespace {

constexpr int kZerosBeforeObjects = 512;
constexpr const char* kSavingMessage = "Saving file...";

std::mutex& RendererMutex() {
  static std::mutex mutex;
  return mutex;
}

FcDwgPreviewRenderer& Renderer() {
  static FcDwgPreviewRenderer renderer;
  return renderer;
}

FcHandle HandleOf(const FcObject* object) { return object != nullptr ? object->GetHandle() : 0; }

FcHandle NamedEntryHandle(const FcGraph& graph, std::string_view name) {
  return HandleOf(graph.GetNamedObjects().GetAt(name));
}

FcHandle FirstMlineStyleHandle(const FcGraph& graph) {
  const auto* styles = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt("ACAD_MLINESTYLE"));
  if (styles == nullptr || styles->GetEntryCount() == 0) return 0;
  return HandleOf(dynamic_cast<const FcMLineStyle*>(styles->GetEntry(0).object));
}

FcHandle CurrentLinetypeHandle(FcGraph& graph) {
  const FcLineType* current = graph.GetCurrentLinetype();
  const FcLinetypeList& linetypes = graph.GetLinetypeList();
  if (current == nullptr) return HandleOf(linetypes.FindByName("ByLayer"));
  if (current == LinetypeByBlock()) return HandleOf(linetypes.FindByName("ByBlock"));
  return current->GetHandle();
}

// An override of the dimension being built wins over the style's field.
FcHandle DimStyleHandle(const FcDimStyle& style, int groupCode, FcHandle own) {
  const FcResBuf* value = style.FindOverride(groupCode, FcDimStyle::ValueKind::kHandle);
  return value != nullptr ? value->handle : own;
}

void FillHeaderHandles(FcGraph& graph, FcHeaderHandles& handles) {
  handles.blockControl = graph.GetBlockList().GetHandle();
  handles.layerControl = graph.GetLayerList().GetHandle();
  handles.textStyleControl = graph.GetTextStyleList().GetHandle();
  handles.linetypeControl = graph.GetLinetypeList().GetHandle();
  handles.viewControl = graph.GetViewList().GetHandle();
  handles.ucsControl = graph.GetUcsList().GetHandle();
  handles.viewportControl = graph.GetViewportList().GetHandle();
  handles.appIdControl = graph.GetAppIdList().GetHandle();
  handles.dimStyleControl = graph.GetDimStyleList().GetHandle();
  handles.viewportEntityHeaderControl = graph.GetViewHeaderCtrl().GetHandle();
  handles.groupDictionary = NamedEntryHandle(graph, "ACAD_GROUP");
  handles.mlineStyleDictionary = NamedEntryHandle(graph, "ACAD_MLINESTYLE");
  handles.namedObjectDictionary = graph.GetNamedObjects().GetHandle();
  handles.currentLayer = HandleOf(graph.GetCurrentLayer());
  handles.currentTextStyle = HandleOf(graph.GetCurrentTextStyle());
  handles.currentDimStyle = HandleOf(graph.GetCurrentDimStyle());
  handles.currentLinetype = CurrentLinetypeHandle(graph);
  handles.currentMlineStyle = FirstMlineStyleHandle(graph);
  const FcBlockList& blocks = graph.GetBlockList();
  // The table keeps model space first and paper space second; a name read
  // from a file may not match (some writers store the name's terminating
  // zero with it).
  const FcBlock* paperSpace = blocks.FindByName("*Paper_Space");
  handles.paperSpaceBlock = HandleOf(paperSpace != nullptr ? paperSpace : blocks.GetAt(1));
  handles.modelSpaceBlock = HandleOf(blocks.GetAt(0));
  const FcLinetypeList& linetypes = graph.GetLinetypeList();
  handles.byLayerLinetype = HandleOf(linetypes.FindByName("ByLayer"));
  handles.byBlockLinetype = HandleOf(linetypes.FindByName("ByBlock"));
  handles.continuousLinetype = HandleOf(linetypes.FindByName("Continuous"));
  handles.layoutDictionary = NamedEntryHandle(graph, "ACAD_LAYOUT");
  handles.plotSettingsDictionary = NamedEntryHandle(graph, "ACAD_PLOTSETTINGS");
  handles.plotStyleDictionary = NamedEntryHandle(graph, "ACAD_PLOTSTYLENAME");
  if (const FcDimStyle* style = graph.GetCurrentDimStyle()) {
    handles.dimTextStyle = DimStyleHandle(*style, 340, style->dimtxstyHandle);
    handles.dimLeaderBlock = DimStyleHandle(*style, 341, style->dimldrblkHandle);
    handles.dimBlock = DimStyleHandle(*style, 342, style->dimblkHandle);
    handles.dimBlock1 = DimStyleHandle(*style, 343, style->dimblk1Handle);
    handles.dimBlock2 = DimStyleHandle(*style, 344, style->dimblk2Handle);
  }
}

void WriteObjects(FcFilerDwg& filer, FcGraph& graph) {
  graph.GetBlockList().WriteDwg(filer);
  graph.GetLayerList().WriteDwg(filer);
  graph.GetTextStyleList().WriteDwg(filer);
  graph.GetLinetypeList().WriteDwg(filer);
  graph.GetDimStyleList().WriteDwg(filer);
  graph.GetUcsList().WriteDwg(filer);
  // A reader applies the viewport after the header: the record must carry
  // the drawing's present UCS and settings, whichever way it is written.
  graph.GetViewportList().GetActive().CaptureFromGraph(graph);
  graph.GetViewportList().WriteDwg(filer);
  graph.GetViewList().WriteDwg(filer);
  graph.GetViewHeaderCtrl().WriteDwg(filer);
  graph.GetAppIdList().WriteDwg(filer);
  graph.GetNamedObjects().WriteDwg(filer);
}

// Two records under one handle make a file that no reader takes back
// whole: the save fails, naming the handle, rather than leave one.
void CheckEachHandleWrittenOnce(const FcFilerDwg& filer) {
  const std::vector<FcObjectMapEntry>& entries = filer.GetObjectMap().Entries();
  const auto twice = std::adjacent_find(entries.begin(), entries.end(),
                                        [](const FcObjectMapEntry& a, const FcObjectMapEntry& b) {
                                          return a.handle == b.handle;
                                        });
  if (twice == entries.end()) return;
  std::string message = "two objects would be saved under the handle ";
  AppendDxfHandle(message, twice->handle);
  throw FcFileException(message);
}

FcDwgSecondHeaderHandles SecondHeaderHandles(const FcHeaderHandles& handles, FcHandle handseed) {
  return {handseed,           handles.blockControl,       handles.layerControl,
          handles.textStyleControl, handles.linetypeControl,    handles.viewControl,
          handles.ucsControl,       handles.viewportControl,    handles.appIdControl,
          handles.dimStyleControl,  handles.viewportEntityHeaderControl,
          handles.namedObjectDictionary, handles.mlineStyleDictionary, handles.groupDictionary};
}

// The records the file will hold, near enough: every table's records, the
// three of each block (its record, begin and end) and the blocks' entities.
std::uint64_t ObjectCount(const FcGraph& graph) {
  const FcObject* counted[] = {&graph.GetLayerList(),    &graph.GetLinetypeList(), &graph.GetTextStyleList(),
                               &graph.GetViewList(),     &graph.GetUcsList(),      &graph.GetAppIdList(),
                               &graph.GetDimStyleList(), &graph.GetBlockList(),    &graph.GetNamedObjects()};
  std::uint64_t total = static_cast<std::uint64_t>(graph.GetClassList().GetCount()) + 5;
  for (const FcObject* table : counted) total += static_cast<std::uint64_t>(table->GetCount());
  // The block table counts two of the three.
  return total + static_cast<std::uint64_t>(graph.GetBlockList().GetBlockCount());
}

std::vector<std::uint8_t> RenderPreview(FcGraph& graph) {
  std::vector<std::uint8_t> dib;
  const std::lock_guard lock(RendererMutex());
  if (Renderer() && !Renderer()(graph, dib)) dib.clear();
  return dib;
}

// Writes the whole file: 0, 1 when it cannot be created, 102 when writing
// fails.
FcDwgWriteResult WriteFile(FcGraph& graph, const std::string& path, bool purge, bool preview,
                           std::string* failure, std::vector<FcDwgCut>& cuts) {
  FcFilerDwg filer;
  if (!filer.Open(path, kFcOpenCreate | kFcOpenReadWrite, FcFileKind::kDwg)) {
    NoteWriteFailure(errno, failure);
    return FcDwgWriteResult::kCannotCreate;
  }
  filer.SetGraph(&graph);
  ProgressStart(kSavingMessage);
  MarkReferences(graph, nullptr);
  if (purge) PurgeAnonymousBlocks(graph);
  filer.SetProgressTotal(ObjectCount(graph));
  FcDwgWriteResult result = FcDwgWriteResult::kDone;
  try {
    const std::vector<std::uint8_t> dib = preview ? RenderPreview(graph) : std::vector<std::uint8_t>();
    WriteDwgFile(filer, graph, dib.empty() ? nullptr : &dib);
    cuts = filer.Cuts();
    if (!filer.Close()) {
      NoteWriteFailure(errno, failure);
      result = FcDwgWriteResult::kFailed;
    }
  } catch (const std::exception& error) {
    NoteWriteFailure(error, failure);
    result = FcDwgWriteResult::kFailed;
  }
  ProgressEnd();
  return result;
}

}  // namespace

void SetDwgPreviewRenderer(FcDwgPreviewRenderer renderer) {
  const std::lock_guard lock(RendererMutex());
  Renderer() = std::move(renderer);
}

FcDwgWriteResult WriteDwgFile(FcFilerDwg& filer, FcGraph& graph, const std::vector<std::uint8_t>* previewDib) {
  // As the DXF writer does: reactors only for the images the drawing holds.
  RefreshImageReactors(graph);
  // A DXF file never carries this control object: a drawing read from one
  // numbers it only when it first goes to DWG, so that every DXF open and
  // save leaves the seed where it was.
  if (graph.GetViewHeaderCtrl().GetHandle() == 0) graph.TakeHandle(graph.GetViewHeaderCtrl());
  // The header is written from a copy: what only the file needs stays out
  // of the drawing, which a save leaves as it was.
  FcSystemVar vars = graph.GetSysVars();
  FillHeaderHandles(graph, vars.HeaderHandles);
  SetSavedExtents(graph, vars);
  FcDwgSections sections;
  // A map grown by doubling would copy itself and touch fresh memory at
  // every step, which on a large drawing costs more than its records.
  filer.GetObjectMap().Reserve(ObjectCount(graph));
  filer.SetVersion(FcFilerDwg::kVersion2000);
  WriteDwgFileHeader(filer, sections, static_cast<std::uint16_t>(CodePageToDwgCodePage(vars.dwgcodepage)));
  WriteDwgAuxHeader(filer, sections);
  WriteDwgPreviewImage(filer, previewDib);
  WriteDwgHeader(vars, filer, sections.locators[kDwgHeaderVariablesRecord]);
  graph.GetClassList().WriteDwg(filer, sections.locators[kDwgClassesRecord]);
  for (int i = 0; i < kZerosBeforeObjects; ++i) filer.WriteRawByte(0);
  WriteObjects(filer, graph);
  CheckEachHandleWrittenOnce(filer);
  WriteDwgObjectMap(filer, sections);
  WriteDwgFixedSection(filer, sections);
  // The seed as the objects left it: a record written without a handle
  // took one.
  WriteDwgSecondHeader(filer, sections, SecondHeaderHandles(vars.HeaderHandles, graph.GetSysVars().handseed));
  WriteDwgMeasurement(filer, sections, vars.measurement != 0);
  WriteDwgSectionLocators(filer, sections);
  return FcDwgWriteResult::kDone;
}

FcDwgWriteResult WriteDwg(FcGraph& graph, const std::string& path, bool purge, bool preview,
                          std::string* failure, std::vector<FcDwgCut>* cuts) {
  graph.SetFileKind(FcFileKind::kDwg);
  std::vector<FcDwgCut> cut;
  const FcDwgWriteResult result = WriteFile(graph, path, purge, preview, failure, cut);
  if (result != FcDwgWriteResult::kDone) return result;
  FcSystemVar& vars = graph.GetSysVars();
  vars.dwgtitled = 1;
  vars.SetDwgName(PathFileName(path));
  vars.SetDwgPrefix(PathDirectory(path));
  vars.Modified = 0;
  vars.AutosaveState = 0;
  // What the file lacks is still only in the drawing: closing asks, and
  // its safety copy, which holds all of it, is due.
  if (!cut.empty()) MarkDrawingChanged(graph);
  if (cuts != nullptr) *cuts = std::move(cut);
  return FcDwgWriteResult::kDone;
}
