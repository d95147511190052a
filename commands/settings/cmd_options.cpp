/*
 * Fills the options sheet from the program settings and the application link, and writes it back
 * after an accepted OK. The link then applies the changes and stores the settings; without a link,
 * only the settings in memory change.
 */
#include "commands/dialogs/option_dlg.h"
#include "commands/settings/settings_commands.h"
#include "core/resbuf.h"
#include "platform/program_settings.h"
#include "shell/application_link.h"

int CmdOptions() {
  ApplicationLink* link = GetApplicationLink();
  ProgramSettings& settings = GetProgramSettings();
  COptionDlg dialog(settings);
  if (link != nullptr) {
    dialog.m_nCmdLines = link->CommandBarLines();
    dialog.m_bToolBarPage = link->HasDrawingWindow();
    if (dialog.m_bToolBarPage) dialog.m_toolbars = link->Toolbars();
  }
  if (RunModalDialog(dialog) != CModalDialog::kOk || dialog.Refusal()) return kStatusDone;

  // Compared before WriteBack, which would overwrite the old icon size.
  const bool iconsChanged = (settings.big_icon_toolbar != 0) != dialog.m_bBigIcons;
  dialog.WriteBack(settings);
  if (link == nullptr) return kStatusDone;
  if (dialog.m_bToolBarPage) link->ShowToolbars(dialog.m_toolbars);
  if (iconsChanged) link->PostToolbarIconSize();
  link->ApplyCommandBarStyle(dialog.m_nCmdLines);
  link->ApplyAutoSaveInterval();
  link->StoreProgramSettings();
  return kStatusDone;
}
