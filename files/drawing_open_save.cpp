#include "files/drawing_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/paths.h"
#include "database/drawing_changed.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/graph_references.h"
#include "database/layer.h"
#include "database/object.h"
#include "entities/blocks/image_paths.h"
#include "entities/blocks/image_read_memo.h"
#include "entities/blocks/raster_image.h"
#include "files/dwg_file.h"
#include "files/dxf_cut_short.h"
#include "files/dxf_file_reader.h"
#include "files/dxf_file_writer.h"
#include "files/open_failure.h"
#include "files/opened_entities.h"
#include "files/temporary_save_files.h"
#include "files/write_failure.h"
#include "filers/dxf_values.h"
#include "filers/filer_dwg.h"
#include "platform/file_system.h"
#include "platform/frame_link.h"
#include "platform/program_settings.h"
#include "platform/write_error_text.h"
#include "platform/write_refusal.h"

namespace {

constexpr std::size_t kKindSignatureLength = 22;

// The kind detection of the filer, run over the first bytes of a file.
class KindDetector : public FcFilerDwg {
 public:
  FcFileKind Detect(const FcFile& file) {
    const auto length = static_cast<std::size_t>(std::min<std::int64_t>(file.GetLength(), kKindSignatureLength));
    AttachFile(std::make_unique<FcFile>(std::vector<char>(file.Data(), file.Data() + length)), FcFileKind::kDwg);
    DetectKind();
    return GetKind();
  }
};

// How far into a file the line of its first group code may run.
constexpr std::size_t kFirstGroupCodeSearch = 64;

// A text DXF file begins with a group code, a whole number on a line of its
// own; text that begins otherwise is some other kind of file, whatever its
// name says. An empty file is left to be told as one cut short.
bool BeginsWithGroupCode(const FcFile& file) {
  std::string_view head(file.Data(), static_cast<std::size_t>(
                                         std::clamp<std::int64_t>(file.GetLength(), 0, kFirstGroupCodeSearch)));
  if (head.empty()) return true;
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  const std::size_t end = head.find('\n');
  if (end == std::string_view::npos && file.GetLength() > static_cast<std::int64_t>(kFirstGroupCodeSearch)) return false;
  std::int32_t code = 0;
  return ParseDxfInteger(head.substr(0, end), code);
}

FcOpenResult OpenResultOf(FcDwgReadResult result) {
  switch (result) {
    case FcDwgReadResult::kDone:
      return FcOpenResult::kDone;
    case FcDwgReadResult::kOtherRelease:
      return FcOpenResult::kOtherRelease;
    case FcDwgReadResult::kError:
      break;
  }
  return FcOpenResult::kReadError;
}

// A DXF file that ends inside a section is damaged, not unopenable, though
// the DXF reader's number for it is that of a file that cannot be opened.
FcOpenResult OpenResultOf(FcDxfReadResult result) {
  switch (result) {
    case FcDxfReadResult::kDone:
      return FcOpenResult::kDone;
    case FcDxfReadResult::kOtherRelease:
      return FcOpenResult::kOtherRelease;
    case FcDxfReadResult::kSectionFailed:
    case FcDxfReadResult::kNoEof:
    case FcDxfReadResult::kSkipFailed:
    case FcDxfReadResult::kHeaderFailed:
    case FcDxfReadResult::kNoSections:
    case FcDxfReadResult::kHandleShared:
      break;
  }
  return FcOpenResult::kReadError;
}

// The filer's file with every byte in place again: a reader may have let
// go of the pages it had passed.
const FcFile& WholeFile(FcFiler& filer) {
  filer.GetFile()->SetPosition(0);
  return *filer.GetFile();
}

// A file cut short is read as far as its records were written whole, the
// record the data stops in left out and counted; false when the file was
// not cut, or its whole records cannot be read either. The read starts
// from the settings the drawing had before the refused read: those that
// read left are of records the whole ones may lack.
bool ReadWholeRecords(FcGraph& graph, const FcSystemVar& varsBefore, const FcFile& file, FcFileKind kind,
                      std::int64_t headerBytes) {
  std::optional<FcDxfCutShort> cut = DxfCutShort(file, kind, headerBytes);
  if (!cut) return false;
  graph.GetSysVars() = varsBefore;
  FcFilerDwg filer;
  filer.AttachFile(std::make_unique<FcFile>(std::move(cut->wholeRecords)), kind);
  filer.SetGraph(&graph);
  filer.Seek(headerBytes, FcSeekOrigin::kBegin);
  if (ReadDxf(graph, filer, nullptr) != FcDxfReadResult::kDone) return false;
  if (!cut->leftOut.empty()) {
    FcSkippedRecords counted = graph.GetSkippedRecords();
    ++counted[cut->leftOut];
    graph.SetSkippedRecords(std::move(counted));
  }
  graph.SetReadCutShort(true);
  return true;
}

// Reads the file of the kind into the drawing. The file is lent to the
// reader and handed back, so that a second pass needs no copy of it. A
// failure puts what was wrong into failure (when given).
FcOpenResult ReadInto(FcGraph& graph, std::unique_ptr<FcFile>& file, FcFileKind kind, std::uint8_t& skipped,
                      std::string* failure) {
  FcFilerDwg filer;
  file->Seek(0, FcSeekOrigin::kBegin);
  filer.AttachFile(std::move(file), kind);
  filer.SetGraph(&graph);
  FcOpenResult result = FcOpenResult::kUnknownKind;
  std::string why;
  bool cutShort = false;
  if (kind == FcFileKind::kDwg) {
    EmptyGraphForReading(graph);
    const FcDwgReadResult read = ReadDwgFile(graph, filer);
    result = OpenResultOf(read);
    if (result != FcOpenResult::kDone) why = DwgOpenFailure(WholeFile(filer), read, filer.GetLastSoughtObject());
  } else if (kind == FcFileKind::kAsciiDxf || kind == FcFileKind::kBinaryDxf) {
    if (kind == FcFileKind::kBinaryDxf) {
      filer.Seek(static_cast<std::int64_t>(kKindSignatureLength), FcSeekOrigin::kBegin);
    }
    const std::int64_t headerBytes = filer.GetFile()->GetPosition();
    const FcSystemVar varsBefore = graph.GetSysVars();
    const FcDxfReadResult read = ReadDxf(graph, filer, nullptr);
    result = OpenResultOf(read);
    cutShort = result == FcOpenResult::kReadError &&
               ReadWholeRecords(graph, varsBefore, WholeFile(filer), kind, headerBytes);
    if (cutShort) result = FcOpenResult::kDone;
    if (result != FcOpenResult::kDone) why = DxfOpenFailure(WholeFile(filer), read, filer.DescribeReadPlace());
  }
  // The readers replace the linetype table, so the drawing's pointers to
  // its ByLayer and ByBlock records must follow, whatever the result.
  graph.RebindLinetypeRecords();
  FcLayerList& layers = graph.GetLayerList();
  for (int i = 0; i < layers.GetCount(); ++i) layers.GetAt(i)->ReleaseSpareHandles();
  // Model space took room for as many entities as the file could hold:
  // more than growing by half would have left goes back. A copy of a set
  // that nearly fills its room would only raise the open's peak.
  FcEntitySets* modelSpace = graph.GetCurrentEntitySet();
  if (modelSpace != nullptr && modelSpace->GetCapacity() > modelSpace->GetCount() / 2 * 3 + 1) {
    modelSpace->ReleaseSpare();
  }
  skipped = filer.HasSkippedRecords() || cutShort ? 1 : 0;
  file = filer.DetachFile();
  if (failure != nullptr && !why.empty()) *failure = why;
  return result;
}

std::vector<char> AsciiDxfOf(FcGraph& graph) {
  FcFiler filer;
  filer.AttachFile(std::make_unique<FcFile>(), FcFileKind::kAsciiDxf);
  filer.SetGraph(&graph);
  WriteDxfSections(filer, graph);
  return filer.DetachFile()->TakeBytes();
}

// The kinds the filter takes with their counts, "LAYER 1, STYLE 2", and
// their total.
struct CountedKinds {
  int total = 0;
  std::string text;
};

CountedKinds CountKinds(const FcSkippedRecords& counts, const std::function<bool(const std::string&)>& takes) {
  CountedKinds counted;
  for (const auto& [kind, count] : counts) {
    if (count <= 0 || !takes(kind)) continue;
    counted.total += count;
    counted.text += (counted.text.empty() ? "" : ", ") + (kind.empty() ? std::string("?") : kind) + " " +
                    std::to_string(count);
  }
  return counted;
}

// One history line for every value the reader had to leave at its default
// or, being longer than the file form allows, cut to its first part, for
// every record or block of extended data it had to leave out, and for
// every record the drawing relies on or an entity named that it had to
// make.
void TellRepairedValues(const FcSkippedRecords& repaired) {
  const CountedKinds counted = CountKinds(repaired, [](const std::string&) { return true; });
  if (counted.total == 0) return;
  const int total = counted.total;
  PrintMessage("Repaired " + std::to_string(total) + (total == 1 ? " value" : " values") +
               " that could not be kept as read: left at their defaults, cut to their first part, renamed or dropped "
               "where a name or reference was repeated, left out where a record had no name or where it or a block of "
               "its extended data did not read whole, or made where the file lacked a record every drawing holds or "
               "one its entities name (" +
               counted.text + ").");
}

// One history line for the table records the reader passed over (the
// file's map lacks them, or their DXF record is refused): the drawing
// lacks them, and what named them took a default. Other kinds passed over
// are told with the entities or counted alone.
void TellPassedOverTableRecords(const FcSkippedRecords& skipped) {
  const std::vector<std::string_view> tables = DxfTableKinds();
  const CountedKinds counted = CountKinds(skipped, [&tables](const std::string& kind) {
    return std::find(tables.begin(), tables.end(), kind) != tables.end();
  });
  if (counted.total == 0) return;
  PrintMessage("Passed over " + std::to_string(counted.total) +
               (counted.total == 1 ? " table record" : " table records") + " the file did not give whole (" +
               counted.text + ").");
}

// Adds records of the kind that the drawing could not keep to those its
// reader passed over, so that the user is told of them too.
void CountAsSkipped(FcGraph& graph, const std::string& kind, int count, std::uint8_t& skippedFlag) {
  if (count <= 0) return;
  FcSkippedRecords counted = graph.GetSkippedRecords();
  counted[kind] += count;
  graph.SetSkippedRecords(std::move(counted));
  skippedFlag = 1;
}

// A new drawing as DXF, and the handle seed it writes, made once: every
// open asks whether the drawing it replaces is still one. Were a new
// drawing to come out otherwise later (another system code page), the
// drawing would only be taken as touched and read through a scratch
// drawing, which leaves the same result.
struct NewDrawing {
  NewDrawing() {
    FcGraph fresh;
    handleSeed = fresh.GetHandleSeed();
    dxf = AsciiDxfOf(fresh);
  }
  FcHandle handleSeed = 0;
  std::vector<char> dxf;
};

const NewDrawing& NewDrawingWritten() {
  static const NewDrawing written;
  return written;
}

// True for a drawing that is still exactly what a new drawing is, with
// nothing (undo, a command thread) holding on to its records. Whatever
// takes a handle or adds an entity tells a touched drawing before its
// DXF is written.
bool IsUntouchedNewDrawing(FcGraph& graph) {
  if (graph.GetUndoList().GetFirst() != nullptr || graph.GetWorkThread() != nullptr) return false;
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    if (blocks.GetAt(i)->GetEntities().GetCount() != 0) return false;
  }
  const NewDrawing& written = NewDrawingWritten();
  return graph.GetHandleSeed() == written.handleSeed && AsciiDxfOf(graph) == written.dxf;
}

// Whether a read must leave what the drawing held when the file fails.
enum class ReadOver { kKeepingWhatItHeld, kStraight };

// The drawing cannot hand its contents over to another one, so the file is
// read twice: into a scratch drawing, which takes every failure, and only
// then into the drawing itself. A drawing that is still a new one, or one
// whose caller knows the bytes read, is read into at once: when that
// fails, it is made a new drawing again.
FcOpenResult ReadFile(FcGraph& graph, std::unique_ptr<FcFile> file, std::uint8_t* skipped,
                      FcSkippedRecords* skippedByKind, std::string* failure, ReadOver over) {
  const FcImageReadScope images;
  const FcFileKind kind = KindDetector().Detect(*file);
  if ((kind != FcFileKind::kDwg && kind != FcFileKind::kAsciiDxf && kind != FcFileKind::kBinaryDxf) ||
      (kind == FcFileKind::kAsciiDxf && !BeginsWithGroupCode(*file))) {
    if (failure != nullptr) *failure = "it is neither a DWG nor a DXF file";
    return FcOpenResult::kUnknownKind;
  }
  std::uint8_t skippedFlag = 0;
  if (over == ReadOver::kStraight || IsUntouchedNewDrawing(graph)) {
    const FcSystemVar vars = graph.GetSysVars();
    const FcFileKind ownKind = graph.GetFileKind();
    const FcOpenResult result = ReadInto(graph, file, kind, skippedFlag, failure);
    if (result != FcOpenResult::kDone) {
      graph.InitDefaults();
      graph.GetSysVars() = vars;
      graph.SetFileKind(ownKind);
      return result;
    }
  } else {
    {
      FcGraph scratch;
      const FcOpenResult result = ReadInto(scratch, file, kind, skippedFlag, failure);
      if (result != FcOpenResult::kDone) return result;
    }
    const FcOpenResult result = ReadInto(graph, file, kind, skippedFlag, failure);
    if (result != FcOpenResult::kDone) return result;
  }
  graph.SetFileKind(kind);
  CompleteDefaultObjects(graph);
  graph.GetBlockList().RemoveExternalBlocks();
  // Images read from the file know their definitions by handle only. A
  // dimension read without its block would be written without one, and
  // other programs' readers drop such dimensions. The references and
  // images that cannot be kept are told as passed over.
  const FcOpenedEntityDrops drops = SettleOpenedEntities(graph);
  CountAsSkipped(graph, "INSERT", drops.references, skippedFlag);
  CountAsSkipped(graph, "IMAGE", drops.images, skippedFlag);
  if (skipped != nullptr) *skipped = skippedFlag;
  if (skippedByKind != nullptr) *skippedByKind = graph.GetSkippedRecords();
  KeepBlocksOfSkippedRecords(graph);
  TellRepairedValues(graph.GetRepairedValues());
  TellPassedOverTableRecords(graph.GetSkippedRecords());
  if (graph.WasReadCutShort()) PrintMessage(kCutShortDrawingMessage);
  return FcOpenResult::kDone;
}

// What a failed save, and the opening of a template, must leave as it was.
struct DrawingIdentity {
  explicit DrawingIdentity(const FcGraph& graph)
      : kind(graph.GetFileKind()),
        name(graph.GetSysVars().dwgname.str()),
        prefix(graph.GetSysVars().dwgprefix.str()),
        titled(graph.GetSysVars().dwgtitled),
        modified(graph.GetSysVars().Modified),
        autosave(graph.GetSysVars().AutosaveState) {}

  void Restore(FcGraph& graph) const {
    FcSystemVar& vars = graph.GetSysVars();
    graph.SetFileKind(kind);
    vars.SetDwgName(name);
    vars.SetDwgPrefix(prefix);
    vars.dwgtitled = titled;
    vars.Modified = modified;
    vars.AutosaveState = autosave;
  }

  FcFileKind kind;
  std::string name;
  std::string prefix;
  short titled;
  short modified;
  short autosave;
};

void TakeSavedName(FcGraph& graph, const std::string& path, FcFileKind kind) {
  FcSystemVar& vars = graph.GetSysVars();
  graph.SetFileKind(kind);
  vars.dwgtitled = 1;
  vars.SetDwgName(PathFileName(path));
  vars.SetDwgPrefix(PathDirectory(path));
  vars.Modified = 0;
  vars.AutosaveState = 0;
}

void KeepPermissionsOf(const std::string& original, const std::string& replacement) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(original, error);
  if (error || !std::filesystem::is_regular_file(status)) return;
  std::filesystem::permissions(replacement, status.permissions(), error);
}

// The file as it is becomes the path's ".bak" whole or not at all: a copy
// cut short by a full disk would have stood in for the good backup before
// it. A second name of the file needs no room; where the disk knows no
// second names, a copy is made beside the backup and put in its place.
void KeepBackup(const std::string& path) {
  const std::string backup = PathWithoutExtension(path, ".bak");
  if (backup == path) return;
  const std::string temporary = TemporaryPathBeside(backup);
  std::error_code error;
  std::filesystem::create_hard_link(path, temporary, error);
  if (error) {
    error.clear();
    std::filesystem::copy_file(path, temporary, error);
  }
  if (!error) std::filesystem::rename(temporary, backup, error);
  if (error) std::filesystem::remove(temporary, error);
}

// Lets write fill a temporary file beside the path, then puts it in the
// path's place (after the backup copy); the writer's result, or
// kCannotCreate when the file cannot be put in place. The temporary file
// never outlives a failure, and temporary files that killed saves left in
// the folder go first. A file the user protected against writing is not
// replaced: renaming over it would change it behind their back. Nor is a
// file whose disk or folder takes no new file written at all. A path that
// is a link replaces the file it leads to, backup and all: replacing the
// link would leave that file as it was.
FcSaveResult ReplaceWithWrittenFile(const std::string& path, bool backup, std::string& failure,
                                    const std::function<FcSaveResult(const std::string&)>& write) {
  const std::string target = ReplacedFile(path);
  RemoveStaleTemporaryFiles(PathDirectory(target));
  if (std::string refusal = WriteRefusal(target); !refusal.empty()) {
    failure = std::move(refusal);
    return FcSaveResult::kCannotCreate;
  }
  const std::string temporary = TemporaryPathBeside(target);
  std::error_code error;
  const FcSaveResult result = write(temporary);
  if (result != FcSaveResult::kDone) {
    std::filesystem::remove(temporary, error);
    return result;
  }
  KeepPermissionsOf(target, temporary);
  // A backup that cannot be made does not stop the save.
  if (backup && FileExists(target)) KeepBackup(target);
  std::filesystem::rename(temporary, target, error);
  if (error) {
    NoteWriteFailure(error.value(), &failure);
    std::filesystem::remove(temporary, error);
    return FcSaveResult::kCannotCreate;
  }
  return FcSaveResult::kDone;
}

FcSaveResult SaveResultOf(FcDxfWriteResult result) {
  switch (result) {
    case FcDxfWriteResult::kDone:
      return FcSaveResult::kDone;
    case FcDxfWriteResult::kCannotCreate:
      return FcSaveResult::kCannotCreate;
    case FcDxfWriteResult::kHeaderFailed:
      return FcSaveResult::kDxfHeaderFailed;
    case FcDxfWriteResult::kTablesFailed:
      return FcSaveResult::kDxfTablesFailed;
    case FcDxfWriteResult::kBlocksFailed:
      return FcSaveResult::kDxfBlocksFailed;
    case FcDxfWriteResult::kEntitiesFailed:
      return FcSaveResult::kDxfEntitiesFailed;
    case FcDxfWriteResult::kObjectsFailed:
      return FcSaveResult::kDxfObjectsFailed;
    case FcDxfWriteResult::kEofFailed:
      break;
  }
  return FcSaveResult::kDxfEofFailed;
}

FcSaveResult SaveResultOf(FcDwgWriteResult result) {
  switch (result) {
    case FcDwgWriteResult::kDone:
      return FcSaveResult::kDone;
    case FcDwgWriteResult::kCannotCreate:
      return FcSaveResult::kCannotCreate;
    case FcDwgWriteResult::kFailed:
      break;
  }
  return FcSaveResult::kDwgWriteFailed;
}

bool IsDxfKind(FcFileKind kind) { return kind == FcFileKind::kAsciiDxf || kind == FcFileKind::kBinaryDxf; }

FcSaveResult SaveAs(FcGraph& graph, const std::string& path, FcFileKind kind, bool purge, bool preview,
                    bool backup, std::string* failure, std::vector<FcDwgCut>* cuts) {
  const DrawingIdentity before(graph);
  std::string why;
  std::vector<FcDwgCut> cut;
  const FcSaveResult result = ReplaceWithWrittenFile(path, backup, why, [&](const std::string& temporary) {
    if (IsDxfKind(kind)) return SaveResultOf(WriteDxfFile(graph, temporary, kind, purge, &why));
    return SaveResultOf(WriteDwg(graph, temporary, purge, preview, &why, &cut));
  });
  if (result != FcSaveResult::kDone) {
    before.Restore(graph);
    if (failure != nullptr) *failure = "Cannot save " + path + ": " + (why.empty() ? WriteErrorText(0) : why) + ".";
    return result;
  }
  TakeSavedName(graph, path, IsDxfKind(kind) ? kind : FcFileKind::kDwg);
  if (!cut.empty()) MarkDrawingChanged(graph);
  if (cuts != nullptr) *cuts = std::move(cut);
  return FcSaveResult::kDone;
}

}  // namespace

FcOpenResult OpenDrawing(FcGraph& graph, const std::string& path, bool isTemplate, std::uint8_t* skipped,
                         FcSkippedRecords* skippedByKind, std::string* failure) {
  auto file = std::make_unique<FcFile>();
  if (!file->Open(path, kFcOpenRead)) {
    const int error = errno;
    PrintMessage(isTemplate ? kCannotOpenTemplateMessage : kCannotOpenDrawingMessage);
    if (failure != nullptr) *failure = "Cannot open " + path + ": " + UnreadablePathFailure(error) + ".";
    return FcOpenResult::kCannotOpen;
  }
  // Temporary files of saves that were killed in the folder would
  // otherwise stay there, hidden, for good.
  if (!isTemplate) RemoveStaleTemporaryFiles(PathDirectory(path));
  const DrawingIdentity before(graph);
  PrintMessage(isTemplate ? std::string("Reading template file...") : "Opening file " + path + " ...");
  ProgressStart(isTemplate ? "Reading template file..." : "Opening file...");
  std::string why;
  const FcOpenResult result = ReadFile(graph, std::move(file), skipped, skippedByKind, &why,
                                         ReadOver::kKeepingWhatItHeld);
  ProgressEnd();
  if (failure != nullptr && result != FcOpenResult::kDone) *failure = "Cannot open " + path + ": " + why + ".";
  if (!isTemplate) {
    if (result != FcOpenResult::kDone) return result;
    FcSystemVar& vars = graph.GetSysVars();
    vars.dwgtitled = 1;
    vars.SetDwgName(PathFileName(path));
    vars.SetDwgPrefix(PathDirectory(path));
    return result;
  }
  if (result != FcOpenResult::kDone) {
    PrintMessage(kTemplateFailedMessage);
    graph.GetSysVars().SetDefaults();
    graph.InitDefaults();
  }
  const FcFileKind kind = graph.GetFileKind();
  before.Restore(graph);
  graph.SetFileKind(kind);
  graph.GetSysVars().Modified = before.modified != 0 ? 1 : 0;
  return result;
}

FcOpenResult OpenDrawingFromMemory(FcGraph& graph, std::vector<char> bytes, std::uint8_t* skipped,
                                   FcSkippedRecords* skippedByKind) {
  return ReadFile(graph, std::make_unique<FcFile>(std::move(bytes)), skipped, skippedByKind, nullptr,
                  ReadOver::kKeepingWhatItHeld);
}

FcOpenResult OpenDrawingOverFromMemory(FcGraph& graph, std::vector<char> bytes, std::uint8_t* skipped) {
  return ReadFile(graph, std::make_unique<FcFile>(std::move(bytes)), skipped, nullptr, nullptr, ReadOver::kStraight);
}

FcFileKind DetectDrawingFileKind(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> head(kKindSignatureLength);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (head.empty()) return EqualsNoCase(PathExtension(path), ".dwg") ? FcFileKind::kDwg : FcFileKind::kAsciiDxf;
  return KindDetector().Detect(FcFile(std::move(head)));
}

FcSaveResult SaveDrawing(FcGraph& graph, const std::string& path, FcFileKind kind, bool purge, bool preview,
                         std::string* failure, std::vector<FcDwgCut>* cuts) {
  graph.GetViewportList().GetActive().CaptureFromGraph(graph);
  RebuildImageReactors(graph);
  // The drawing and its file keep the same image paths, so that the file
  // opened from its new folder finds its images as the drawing does.
  const std::vector<FcImagePathChange> changes = RebaseImagePaths(graph, PathDirectory(path));
  const FcSaveResult result =
      SaveAs(graph, path, kind, purge, preview, GetProgramSettings().save_backup != 0, failure, cuts);
  if (result != FcSaveResult::kDone) RestoreImagePaths(changes);
  return result;
}

FcSaveResult WriteDxf(FcGraph& graph, const std::string& path, bool purge, std::string* failure) {
  const FcFileKind kind = IsDxfKind(graph.GetFileKind()) ? graph.GetFileKind() : FcFileKind::kBinaryDxf;
  return SaveAs(graph, path, kind, purge, false, false, failure, nullptr);
}
