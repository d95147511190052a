#pragma once

#include "commands/dialogs/hatch_dlg.h"
#include "shell/testing/scripted_dialogs.h"

// The hatch dialog answered as a user does who hatches what the selection
// bounds with the pattern "ansi31" at scale 1 and angle 0.
inline void AnswerAnsi31Hatch(ScriptedDialogs& dialogs) {
  dialogs.Answer<CHatchDlg>([](CHatchDlg&) { return CHatchDlg::kSelectBoundary; });
  dialogs.Answer<CHatchDlg>([](CHatchDlg& dialog) {
    dialog.m_strPattern = "ansi31";
    dialog.m_dScale = 1;
    dialog.m_dAngle = 0;
    return CHatchDlg::kApply;
  });
}
