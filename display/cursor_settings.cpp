/*
 * Reduces the system variables to three plain values: osmode 1 turns objectSnap on, 0x4001 leaves
 * it off.
 */
#include "display/cursor_settings.h"

#include "database/system_var.h"
#include "display/cursor_overlay.h"

FcCursorSettings CursorSettingsOf(const FcSystemVar& vars) {
  FcCursorSettings settings;
  settings.angle = vars.snapang + vars.UcsAngle;
  settings.ortho = vars.orthomode != 0;
  settings.objectSnap = vars.osmode != 0 && (vars.osmode & kSnapOff) == 0;
  return settings;
}
