#include "files/dxf_file_writer.h"

#include <cerrno>
#include <exception>

#include "core/code_pages.h"
#include "database/graph.h"
#include "database/graph_references.h"
#include "database/header_vars.h"
#include "database/symbol_list.h"
#include "entities/blocks/raster_image.h"
#include "files/drawing_extents.h"
#include "files/drawing_handles.h"
#include "files/write_failure.h"
#include "filers/dxf_group_codes.h"
#include "filers/file_object.h"
#include "filers/filer.h"
#include "platform/frame_link.h"

namespace {

// Runs one part of the file; anything it raises becomes the part's code,
// and its words go to failure.
template <typename Part>
FcDxfWriteResult Guarded(FcDxfWriteResult failCode, std::string* failure, Part&& part) {
  try {
    part();
    return FcDxfWriteResult::kDone;
  } catch (const std::exception& error) {
    NoteWriteFailure(error, failure);
    return failCode;
  }
}

FcBlock* ModelSpaceBlock(const FcGraph& graph) { return graph.GetBlockList().FindByName("*Model_Space"); }

// The unit total that the section writers step through.
std::uint64_t ProgressTotal(const FcGraph& graph) {
  std::uint64_t total = static_cast<std::uint64_t>(graph.GetClassList().GetCount()) + 5;
  for (const FcObject* counted :
       {static_cast<const FcObject*>(&graph.GetLayerList()), static_cast<const FcObject*>(&graph.GetLinetypeList()),
        static_cast<const FcObject*>(&graph.GetTextStyleList()), static_cast<const FcObject*>(&graph.GetViewList()),
        static_cast<const FcObject*>(&graph.GetUcsList()), static_cast<const FcObject*>(&graph.GetAppIdList()),
        static_cast<const FcObject*>(&graph.GetDimStyleList()), static_cast<const FcObject*>(&graph.GetBlockList()),
        static_cast<const FcObject*>(&graph.GetNamedObjects())}) {
    const int count = counted->GetCount();
    if (count > 0) total += static_cast<std::uint64_t>(count);
  }
  return total;
}

// Texts of a single- or double-byte page can happen to spell UTF-8 ("Ã©"
// in the Western page), and the readers take an ASCII file that holds
// nothing but UTF-8 for UTF-8 whatever page it names, as some writers make
// them: a comment holding bytes that UTF-8 never starts a character with,
// a character of every such page, keeps the file in its page.
void KeepTextsInTheirPage(FcFiler& filer, const FcGraph& graph) {
  if (filer.GetKind() != FcFileKind::kAsciiDxf || graph.GetSysVars().dwgcodepage == kUtf8CodePage) return;
  if (filer.TextsWrittenPassForUtf8()) filer.WriteString(kDxfCommentCode, "Texts in the page named: \xC0\xA1");
}

}  // namespace

void WriteDxfTables(FcFiler& filer, FcGraph& graph) {
  filer.WriteString(0, "SECTION");
  filer.WriteString(2, "TABLES");
  // A reader applies the viewport after the header: the record must carry
  // the drawing's present UCS and settings, whichever way it is written.
  graph.GetViewportList().GetActive().CaptureFromGraph(graph);
  graph.GetViewportList().WriteDxf(filer);
  graph.GetLinetypeList().WriteDxf(filer);
  graph.GetLayerList().WriteDxf(filer);
  graph.GetTextStyleList().WriteDxf(filer);
  graph.GetViewList().WriteDxf(filer);
  graph.GetUcsList().WriteDxf(filer);
  graph.GetAppIdList().WriteDxf(filer);
  graph.GetDimStyleList().WriteDxf(filer);
  graph.GetBlockList().WriteDxfBlockRecords(filer);
  filer.WriteString(0, "ENDSEC");
}

void WriteDxfObjects(FcFiler& filer, FcGraph& graph) {
  filer.WriteString(0, "SECTION");
  filer.WriteString(2, "OBJECTS");
  graph.GetNamedObjects().WriteDxfRecord(filer);
  graph.GetBlockList().WriteDxfOwned(filer);
  graph.GetLayerList().WriteDxfOwned(filer);
  graph.GetLinetypeList().WriteDxfOwned(filer);
  graph.GetTextStyleList().WriteDxfOwned(filer);
  graph.GetDimStyleList().WriteDxfOwned(filer);
  graph.GetViewList().WriteDxfOwned(filer);
  graph.GetUcsList().WriteDxfOwned(filer);
  graph.GetAppIdList().WriteDxfOwned(filer);
  filer.WriteString(0, "ENDSEC");
}

FcDxfWriteResult WriteDxfSections(FcFiler& filer, FcGraph& graph, std::string* failure) {
  FcDxfWriteResult result = Guarded(FcDxfWriteResult::kHeaderFailed, failure, [&] {
    // The readers refuse a file that gives two objects one handle: the
    // save fails rather than leave one.
    if (!HandlesAreUnique(graph)) throw FcFileException("two objects of the drawing have one handle");
    // Images copied or taken out since the last write would otherwise be
    // listed by reactors that name missing images, or freed ones.
    RefreshImageReactors(graph);
    FcSystemVar header = graph.GetSysVars();
    SetSavedExtents(graph, header);
    WriteDxfHeader(header, filer);
    graph.GetClassList().WriteDxf(filer);
  });
  if (result != FcDxfWriteResult::kDone) return result;
  result = Guarded(FcDxfWriteResult::kTablesFailed, failure, [&] { WriteDxfTables(filer, graph); });
  if (result != FcDxfWriteResult::kDone) return result;
  result = Guarded(FcDxfWriteResult::kBlocksFailed, failure, [&] { graph.GetBlockList().WriteDxf(filer); });
  if (result != FcDxfWriteResult::kDone) return result;
  result = Guarded(FcDxfWriteResult::kEntitiesFailed, failure, [&] {
    filer.WriteString(0, "SECTION");
    filer.WriteString(2, "ENTITIES");
    if (FcBlock* modelSpace = ModelSpaceBlock(graph)) modelSpace->GetEntities().WriteDxf(filer);
    filer.WriteString(0, "ENDSEC");
  });
  if (result != FcDxfWriteResult::kDone) return result;
  result = Guarded(FcDxfWriteResult::kObjectsFailed, failure, [&] { WriteDxfObjects(filer, graph); });
  if (result != FcDxfWriteResult::kDone) return result;
  return Guarded(FcDxfWriteResult::kEofFailed, failure, [&] {
    KeepTextsInTheirPage(filer, graph);
    filer.WriteString(0, "EOF");
  });
}

FcDxfWriteResult WriteDxfFile(FcGraph& graph, const std::string& path, FcFileKind kind, bool purge,
                              std::string* failure) {
  FcFiler filer;
  try {
    if (!filer.Open(path, kFcOpenWrite | kFcOpenCreate, kind)) {
      NoteWriteFailure(errno, failure);
      return FcDxfWriteResult::kCannotCreate;
    }
  } catch (const std::exception& error) {
    NoteWriteFailure(error, failure);
    return FcDxfWriteResult::kCannotCreate;
  }
  filer.SetGraph(&graph);
  ProgressStart("Saving file...");
  FcDxfWriteResult result = FcDxfWriteResult::kCannotCreate;
  try {
    if (purge) {
      MarkReferences(graph, nullptr);
      PurgeAnonymousBlocks(graph);
    }
    filer.SetProgressTotal(ProgressTotal(graph));
    result = WriteDxfSections(filer, graph, failure);
  } catch (const std::exception& error) {
    NoteWriteFailure(error, failure);
    result = FcDxfWriteResult::kCannotCreate;
  }
  if (result == FcDxfWriteResult::kDone && !filer.Close()) {
    NoteWriteFailure(errno, failure);
    result = FcDxfWriteResult::kCannotCreate;
  }
  ProgressEnd();
  return result;
}
