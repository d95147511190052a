/*
 * Offers autosaved copies back to the user, either when a drawing is opened that has a newer copy
 * beside it, or for all copies that ended programs left behind. Each offer has three answers:
 * recover opens the copy, decline discards it, and later leaves the files for another time. A copy
 * is deleted here only after a decline, and not when that would lose the last of a drawing.
 */
#include "files/autosave_recovery.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "files/autosave_files.h"

namespace {

// When the file was last written, in local time ("Tue Dec 15 12:00:00
// 2026"); empty when that cannot be told.
std::string WrittenAt(const std::string& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return {};
  // The file clock may count from another epoch than the system clock, so the time is converted
  // before it becomes a time_t.
  const auto onSystemClock = std::chrono::file_clock::to_sys(written);
  const std::time_t time = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(onSystemClock));
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return {};
  char text[64] = {};
  return std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local) > 0 ? text : std::string();
}

void RemoveFile(const std::string& path) {
  // A failed removal is ignored; a file that stays can be offered again.
  std::error_code error;
  std::filesystem::remove(path, error);
}

bool Exists(const std::string& path) {
  std::error_code error;
  // An error counts as not there, which makes RecoverNamed keep the copy.
  return std::filesystem::exists(path, error);
}

bool RecoverUntitled(AutosaveRecoveryHost& host) {
  bool opened = false;
  for (const std::string& path : OrphanedUntitledAutosaves()) {
    const RecoverAnswer answer =
        host.AskRecover("An untitled drawing autosaved at " + WrittenAt(path) + " was never saved:\n" + path +
                        "\nRecover it? No discards it; Cancel keeps it for the next start.");
    // Nothing is touched, so the next start finds the copy again.
    if (answer == RecoverAnswer::kLater) continue;
    if (answer == RecoverAnswer::kDecline) {
      RemoveFile(path);
      continue;
    }
    if (!host.OpenUntitledCopy(path)) {
      host.ShowMessage("The autosaved drawing " + path + " cannot be read; it is left where it is.");
      continue;
    }
    opened = true;
  }
  return opened;
}

bool RecoverNamed(AutosaveRecoveryHost& host) {
  bool opened = false;
  for (const LeftAutosave& left : OrphanedNamedAutosaves()) {
    // A copy that is gone, or older than what was saved since, holds no
    // work to offer.
    if (!AutosaveIsNewer(left.autosave, left.drawing)) {
      // Only the note goes; the copy itself stays on the disk.
      RemoveFile(left.note);
      continue;
    }
    const RecoverAnswer answer = host.AskRecover(
        "The drawing " + left.drawing + " was autosaved at " + WrittenAt(left.autosave) +
        " and not saved since:\n" + left.autosave +
        "\nRecover it? No discards the copy; Cancel keeps it for the next start.");
    if (answer == RecoverAnswer::kLater) continue;
    if (answer == RecoverAnswer::kDecline) {
      // Without the drawing file the copy is all that is left of it.
      if (!Exists(left.drawing)) {
        host.ShowMessage("The drawing " + left.drawing + " is gone; its autosaved copy " + left.autosave +
                         " is kept for the next start.");
        continue;
      }
      // The copy goes before its note: if the program stops in between, the note left names a
      // missing copy, and the next start drops it.
      RemoveFile(left.autosave);
      RemoveFile(left.note);
      continue;
    }
    // When opening fails, both note and copy stay for another try.
    if (!host.OpenNamedCopy(left.drawing, left.autosave)) continue;
    // The window notes the copy as its own now.
    RemoveFile(left.note);
    opened = true;
  }
  return opened;
}

}  // namespace

bool OpenOfferingAutosave(const std::string& path, const std::function<RecoverAnswer(const std::string&)>& ask,
                          const std::function<bool(const std::string& autosave)>& open) {
  const std::string autosave = NamedAutosavePath(path);
  // An empty autosave path tells open to read the drawing file itself.
  if (!AutosaveIsNewer(autosave, path)) return open({});
  const RecoverAnswer answer =
      ask("An autosaved copy of " + path + " is newer than the file:\n" + autosave +
          "\nRecover the autosaved drawing? No discards the copy and opens the drawing as last saved; Cancel opens "
          "nothing and keeps the copy.");
  if (answer == RecoverAnswer::kLater) return false;
  if (answer == RecoverAnswer::kRecover) return open(autosave);
  // The declined copy is removed only once the drawing has opened; if the file cannot be read, the
  // copy is still there.
  if (!open({})) return false;
  RemoveFile(autosave);
  return true;
}

bool RecoverLeftAutosaves(AutosaveRecoveryHost& host) {
  // Run on its own line so that a recovered untitled drawing does not keep the named ones from
  // being offered.
  const bool untitled = RecoverUntitled(host);
  return RecoverNamed(host) || untitled;
}
