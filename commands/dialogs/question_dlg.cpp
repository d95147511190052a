#include "commands/dialogs/question_dlg.h"

#include "core/paths.h"
#include "platform/file_system.h"

bool AskYesNo(const std::string& caption, const std::string& message) {
  CQuestionDlg dialog;
  dialog.m_strCaption = caption;
  dialog.m_strMessage = message;
  return RunModalDialog(dialog) == CQuestionDlg::kYes;
}

std::string ReplaceQuestion(const std::string& path) {
  return PathFileName(path) + " already exists.\nDo you want to replace it?";
}

bool AgreeToReplace(const std::string& path) {
  // A device or a folder is not replaced: the write says what becomes of it.
  if (!FileExists(path)) return true;
  return AskYesNo("KOVRA", ReplaceQuestion(path));
}
