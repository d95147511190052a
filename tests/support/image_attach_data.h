#pragma once

#include "commands/dialogs/img_attach_dlg.h"

// The attach box's data for a new image file whose point, scale and angle
// are typed in the box, not given on the screen.
inline CImgAttachDlg NewImageTyped() {
  CImgAttachDlg data;
  data.m_strNewFile = "/work/img/site.bmp";
  data.m_strFoundPath = data.m_strNewFile;
  data.m_strSavedPath = data.m_strNewFile;
  data.m_bPointOnScreen = 0;
  data.m_bScaleOnScreen = 0;
  data.m_bRotationOnScreen = 0;
  return data;
}
