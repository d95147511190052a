#include <QDateTime>
#include <QFileInfo>
#include <filesystem>
#include <string>
#include <system_error>

#include "files/autosave_files.h"
#include "window/main_frame.h"

namespace {

std::string WrittenAt(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).lastModified().toString(Qt::TextDate).toStdString();
}

void RemoveFile(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
}

}  // namespace

bool MainFrame::RecoverAutosavedDrawings() {
  const bool untitled = RecoverUntitledDrawings();
  return RecoverNamedDrawings() || untitled;
}

bool MainFrame::RecoverUntitledDrawings() {
  bool opened = false;
  for (const std::string& path : OrphanedUntitledAutosaves()) {
    const RecoverAnswer answer =
        questions_->AskRecover("An untitled drawing autosaved at " + WrittenAt(path) + " was never saved:\n" + path +
                               "\nRecover it? No discards it; Cancel keeps it for the next start.");
    if (answer == RecoverAnswer::kLater) continue;
    if (answer == RecoverAnswer::kDecline) {
      RemoveFile(path);
      continue;
    }
    DrawingView* view = MakeView();
    if (!view->RecoverUntitled(path)) {
      delete view;
      questions_->ShowMessage("The autosaved drawing " + path + " cannot be read; it is left where it is.");
      continue;
    }
    AddWindow(view);
    opened = true;
  }
  return opened;
}

bool MainFrame::RecoverNamedDrawings() {
  bool opened = false;
  for (const LeftAutosave& left : OrphanedNamedAutosaves()) {
    // A copy that is gone, or older than what was saved since, holds no
    // work to offer.
    if (!AutosaveIsNewer(left.autosave, left.drawing)) {
      RemoveFile(left.note);
      continue;
    }
    const RecoverAnswer answer = questions_->AskRecover(
        "The drawing " + left.drawing + " was autosaved at " + WrittenAt(left.autosave) +
        " and not saved since:\n" + left.autosave +
        "\nRecover it? No discards the copy; Cancel keeps it for the next start.");
    if (answer == RecoverAnswer::kLater) continue;
    if (answer == RecoverAnswer::kDecline) {
      RemoveFile(left.autosave);
      RemoveFile(left.note);
      continue;
    }
    DrawingView* view = MakeView();
    if (!view->RecoverFile(left.drawing, left.autosave)) {
      delete view;
      continue;
    }
    // The window notes the copy as its own now.
    RemoveFile(left.note);
    AddWindow(view);
    opened = true;
  }
  return opened;
}
