#include <QApplication>
#include <QCloseEvent>
#include <filesystem>
#include <system_error>
#include <vector>

#include "database/graph.h"
#include "display/display_surface.h"
#include "files/autosave_files.h"
#include "files/autosave_recovery.h"
#include "files/drawing_file.h"
#include "files/dwg_cut_message.h"
#include "files/skipped_records_line.h"
#include "platform/file_system.h"
#include "platform/frame_link.h"
#include "platform/program_settings.h"
#include "window/drawing_view.h"

namespace {

constexpr const char* kCommandRunsMessage = "There still is a running command!\nPlease stop it first!";
constexpr const char* kSaveErrorMessage = "Save Error! Perhaps the file is used by other application!";

const char* OpenFailureMessage(FcOpenResult result) {
  switch (result) {
    case FcOpenResult::kCannotOpen:
      return kCannotOpenDrawingMessage;
    case FcOpenResult::kOtherRelease:
      return "Drawing file created by incompatible version!";
    default:
      return "Open file Error! The file will be discarded!";
  }
}

// The wait cursor for the life of the scope.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

bool DrawingView::OpenFile(const std::string& path) {
  if (core_.CommandRuns()) return false;
  return OpenOfferingAutosave(
      path, [this](const std::string& question) { return questions_->AskRecover(question); },
      [this, &path](const std::string& autosave) { return ReadFile(path, autosave); });
}

bool DrawingView::RecoverFile(const std::string& path, const std::string& autosave) {
  if (core_.CommandRuns()) return false;
  return ReadFile(path, autosave);
}

bool DrawingView::ReadFile(const std::string& path, const std::string& autosave) {
  const bool recover = !autosave.empty();
  bool recovered = false;
  FcOpenResult result = FcOpenResult::kCannotOpen;
  std::string failure;
  {
    // Reading and drawing may take handles; this window is not the
    // active one yet.
    FcCurrentGraphScope current(Drawing());
    WaitCursor wait;
    if (recover) recovered = RecoverAutosave(Drawing(), autosave, path) == FcOpenResult::kDone;
    result = recovered ? FcOpenResult::kDone : OpenDrawing(Drawing(), path, false, nullptr, nullptr, &failure);
    if (result == FcOpenResult::kDone) Drawing().Regen();
  }
  if (recover && !recovered) {
    questions_->ShowMessage("The autosaved copy " + autosave +
                            " cannot be read; the drawing opens as it was last saved.");
  }
  if (result != FcOpenResult::kDone) {
    // The box's words are brief and alike for every fault; the history
    // keeps which file it was and what was wrong with it. This window is
    // discarded, so the line goes where the program's messages go.
    if (!failure.empty()) PrintMessage(failure);
    questions_->ShowMessage(OpenFailureMessage(result));
    return false;
  }
  const std::string skipped = SkippedRecordsLine(Drawing().GetSkippedRecords(), Drawing().GetClassList());
  if (!skipped.empty()) AddHistoryLine(skipped);
  // The history may go unread: the user must know the drawing is not the
  // whole file before saving over it.
  if (Drawing().WasReadCutShort()) questions_->ShowMessage(kCutShortDrawingMessage);
  if (recovered) KeepAutoSave(autosave);
  ShowReadDrawing();
  if (onFileNamed_) onFileNamed_(path);
  return true;
}

bool DrawingView::RecoverUntitled(const std::string& autosave) {
  if (core_.CommandRuns()) return false;
  {
    FcCurrentGraphScope current(Drawing());
    WaitCursor wait;
    if (RecoverAutosave(Drawing(), autosave, {}) != FcOpenResult::kDone) return false;
    Drawing().Regen();
  }
  // Under this drawing's own name the copy is still there should this
  // session end as the last one did.
  const std::string own = AutoSavePath();
  std::error_code error;
  std::filesystem::rename(autosave, own, error);
  KeepAutoSave(error ? autosave : own);
  ShowReadDrawing();
  return true;
}

void DrawingView::ShowReadDrawing() {
  fitPending_ = true;
  sizePending_ = true;
  redrawPending_ = true;
  UpdateTitle();
}

void DrawingView::KeepAutoSave(const std::string& path) {
  autoSaveFile_ = path;
  const FcSystemVar& vars = Drawing().GetSysVars();
  if (vars.dwgtitled == 0) return;
  // A copy that a later start cannot find unless the drawing is opened
  // again would be offered only then, if ever.
  const std::string note = AutosaveNotePath(untitledNumber_);
  if (WriteAutosaveNote(note, vars.dwgprefix.str() + vars.dwgname.str(), path)) autoSaveNote_ = note;
}

void DrawingView::DropAutoSave() {
  std::error_code error;
  if (!autoSaveNote_.empty()) std::filesystem::remove(autoSaveNote_, error);
  autoSaveNote_.clear();
  if (autoSaveFile_.empty()) return;
  std::filesystem::remove(autoSaveFile_, error);
  autoSaveFile_.clear();
}

void DrawingView::LoadTemplate() {
  const std::string path = ReadProgramSetting(&ProgramSettings::template_file);
  if (path.empty() || !FileExists(path) || core_.CommandRuns()) return;
  {
    FcCurrentGraphScope current(Drawing());
    WaitCursor wait;
    // A template that cannot be read says so in the history and leaves
    // the defaults.
    OpenDrawing(Drawing(), path, true, nullptr);
    Drawing().Regen();
  }
  redrawPending_ = true;
  UpdateTitle();
}

bool DrawingView::SaveModified() {
  if (core_.CommandRuns()) {
    questions_->ShowMessage(kCommandRunsMessage);
    return false;
  }
  FcGraph& graph = Drawing();
  const FcSystemVar& vars = graph.GetSysVars();
  if (vars.Modified == 0) return true;
  const std::string question =
      vars.dwgtitled != 0 ? "Save changes to " + vars.dwgprefix.str() + vars.dwgname.str() : "Save changes to untitled?";
  switch (questions_->AskSaveChanges(question)) {
    case UserQuestions::SaveAnswer::kCancel:
      return false;
    case UserQuestions::SaveAnswer::kNo:
      return true;
    case UserQuestions::SaveAnswer::kYes:
      break;
  }
  return SaveNow();
}

bool DrawingView::SaveNow() {
  if (core_.CommandRuns()) {
    questions_->ShowMessage(kCommandRunsMessage);
    return false;
  }
  FcGraph& graph = Drawing();
  const FcSystemVar& vars = graph.GetSysVars();
  std::string path = vars.dwgprefix.str() + vars.dwgname.str();
  FcFileKind kind = graph.GetFileKind();
  const bool newName = vars.dwgtitled == 0;
  if (newName) {
    const UserQuestions::SaveChoice choice = questions_->ChooseSavePath(kind, &graph);
    if (choice.path.empty() || (refuseName_ && refuseName_(choice.path))) return false;
    path = choice.path;
    kind = choice.kind;
  }
  FcSaveResult result = FcSaveResult::kDone;
  std::string failure;
  std::vector<FcDwgCut> cuts;
  {
    WaitCursor wait;
    result = SaveDrawing(graph, path, kind, true, true, &failure, &cuts);
  }
  UpdateTitle();
  if (result != FcSaveResult::kDone) {
    if (!failure.empty()) AddHistoryLine(failure);
    AddHistoryLine(kSaveErrorMessage);
    return false;
  }
  if (newName && onFileNamed_) onFileNamed_(path);
  if (cuts.empty()) return true;
  // The file lacks part of the drawing: a window closing after this save
  // would lose it.
  questions_->ShowMessage(DwgCutMessage(cuts));
  return false;
}

std::string DrawingView::AutoSavePath() {
  const FcSystemVar& vars = Drawing().GetSysVars();
  if (vars.dwgtitled == 0) return UntitledAutosavePath(untitledNumber_);
  return NamedAutosavePath(vars.dwgprefix.str() + vars.dwgname.str());
}

void DrawingView::AutoSave() {
  autoSaveTimer_.stop();
  autoSaveDue_ = core_.CommandRuns();
  if (autoSaveDue_) return;
  FcGraph& graph = Drawing();
  FcSystemVar& vars = graph.GetSysVars();
  // The timer outlives a save: a copy of the drawing as its file holds it
  // would only be offered, after a crash, as newer than that file.
  if (vars.Modified == 0) return;
  WaitCursor wait;
  const FcFileKind kind = graph.GetFileKind();
  const short modified = vars.Modified;
  const short titled = vars.dwgtitled;
  const std::string name = vars.dwgname.str();
  const std::string prefix = vars.dwgprefix.str();
  const std::string path = AutoSavePath();
  AddHistoryLine("Auto saving to file : " + path);
  // The copy is always ASCII DXF, whatever the drawing's own kind.
  graph.SetFileKind(FcFileKind::kAsciiDxf);
  std::string failure;
  const FcSaveResult result = WriteDxf(graph, path, false, &failure);
  graph.SetFileKind(kind);
  vars.dwgtitled = titled;
  vars.SetDwgName(name);
  vars.SetDwgPrefix(prefix);
  vars.Modified = modified != 0 ? 1 : 0;
  vars.AutosaveState = 0;
  if (result != FcSaveResult::kDone) {
    // Told once, not at every tick of a disk that stays full.
    if (!autoSaveFailed_) AddHistoryLine("Auto save failed. " + failure);
    autoSaveFailed_ = true;
    return;
  }
  autoSaveFailed_ = false;
  if (autoSaveFile_ == path) return;
  DropAutoSave();
  KeepAutoSave(path);
}

void DrawingView::closeEvent(QCloseEvent* event) {
  if (SaveModified()) {
    DropAutoSave();
    event->accept();
    return;
  }
  event->ignore();
}
