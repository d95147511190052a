/*
 * Moves hatch settings between the drawing's system variables, the dialog and a hatch's pattern,
 * with HatchSettings as the common form in the middle. Angles are in degrees in that form and in
 * radians in the pattern, so they are converted on the way in and out. The pattern file is also
 * found and opened here, and the filer opened that way is what ApplyHatchSettings loads predefined
 * patterns from.
 */
#include "commands/hatch/hatch_settings.h"

#include <cmath>
#include <string>

#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/hatch_dlg.h"
#include "core/point2d.h"
#include "database/system_var.h"
#include "database/object.h"
#include "entities/hatch/hatch.h"
#include "filers/filer.h"
#include "platform/file_system.h"
#include "platform/frame_link.h"
#include "platform/program_settings.h"

HatchSettings HatchSettingsOf(const FcSystemVar& variables) {
  HatchSettings settings;
  settings.pattern = variables.HatchPatternName.c_str();
  settings.userDefined = variables.HatchUserDefined != 0;
  settings.scale = variables.HatchScale;
  settings.spacing = variables.HatchSpacing;
  settings.twice = variables.HatchDouble != 0;
  settings.angleDegrees = variables.HatchAngle;
  return settings;
}

void StoreHatchSettings(FcSystemVar& variables, const HatchSettings& settings) {
  variables.HatchUserDefined = settings.userDefined ? 1 : 0;
  variables.HatchPatternName = settings.pattern;
  // The two tests differ: a scale of -2.0 is dropped, while a spacing of -2.0 is stored.
  if (settings.scale > 0.0) variables.HatchScale = settings.scale;
  if (settings.spacing != 0.0) variables.HatchSpacing = settings.spacing;
  variables.HatchDouble = settings.twice ? 1 : 0;
  variables.HatchAngle = settings.angleDegrees;
}

bool FindPatternFile(std::string& path) {
  const ProgramSettings& program = GetProgramSettings();
  // An empty entry would end the list.
  std::string places = program.program_directory;
  const std::string searchPath = ReadProgramSetting(&ProgramSettings::search_path, program);
  // The separator goes in only between two non-empty parts: "a" and "b" give "a;b", while an empty
  // first part gives just "b". The program directory stands first in the list.
  if (!places.empty() && !searchPath.empty()) places += ";";
  places += searchPath;
  return FindFileInPathList(places, &path, kPatternFileName);
}

bool OpenPatternFile(FcFiler& filer) {
  std::string path;
  if (!FindPatternFile(path)) {
    PrintMessage("Can't find kovra.pat.");
    return false;
  }
  if (!filer.Open(path, kFcOpenRead, FcFileKind::kAsciiDxf)) {
    PrintMessage("Can't open kovra.pat file!");
    return false;
  }
  return true;
}

HatchSettings HatchSettingsOf(const FcHPPattern& pattern, const FcGraph* graph) {
  HatchSettings settings;
  settings.pattern = DialogText(graph, pattern.GetName());
  settings.userDefined = pattern.GetType() == kPatternUserDefined;
  settings.scale = pattern.GetScale();
  // A pattern with a scale of 2.5 fills both fields with 2.5, so the value is there whichever
  // pattern type the dialog shows.
  settings.spacing = pattern.GetScale();
  settings.twice = pattern.IsDouble();
  settings.angleDegrees = pattern.GetAngle() * kRadToDeg;
  return settings;
}

void ShowHatchSettings(const HatchSettings& settings, CHatchDlg& dialog) {
  dialog.m_strPattern = settings.pattern;
  dialog.m_bDouble = settings.twice ? 1 : 0;
  dialog.m_dScale = settings.scale;
  dialog.m_dSpacing = settings.spacing;
  dialog.m_dAngle = settings.angleDegrees;
  dialog.m_nPatternType = settings.userDefined ? CHatchDlg::kUserDefined : CHatchDlg::kPredefined;
}

HatchSettings HatchSettingsOf(const CHatchDlg& dialog) {
  HatchSettings settings;
  settings.pattern = dialog.m_strPattern;
  settings.userDefined = !dialog.IsPredefined();
  settings.scale = dialog.m_dScale;
  settings.spacing = dialog.m_dSpacing;
  settings.twice = dialog.m_bDouble != 0;
  settings.angleDegrees = dialog.m_dAngle;
  return settings;
}

bool ApplyHatchSettings(FcHatch& hatch, const HatchSettings& settings, FcFiler& patterns, const FcGraph* graph) {
  // The new pattern is built apart from the hatch and copied in only at the end, so a failed load
  // leaves the hatch as it was.
  FcHPPattern pattern;
  // The copy at the end replaces the whole pattern, so the style has to be carried over from the
  // old one first.
  pattern.SetStyle(hatch.GetPattern().GetStyle());
  pattern.SetAngle(settings.angleDegrees * kDegToRad);
  bool solid = false;
  if (settings.userDefined) {
    pattern.SetName("_USER");
    pattern.SetType(kPatternUserDefined);
    // The spacing goes into the pattern's scale field, from which HatchSettingsOf reads it back.
    pattern.SetScale(settings.spacing);
    pattern.SetDouble(settings.twice);
    pattern.AddUserLine();
  } else {
    pattern.SetType(kPatternPredefined);
    pattern.SetScale(settings.scale);
    // The case of the name does not matter, so "solid" also gives a solid fill. Such a fill needs
    // no lines, and is therefore accepted even when the load from the pattern file fails.
    solid = EqualsNoCase(settings.pattern, "SOLID");
    if (!pattern.LoadFromFile(patterns, settings.pattern) && !solid) {
      // A header of the name takes the name even when no line under it is
      // a pattern line.
      const bool named = !settings.pattern.empty() && pattern.GetName() == settings.pattern;
      PrintMessage(named ? "The pattern \"" + settings.pattern + "\" in kovra.pat has no lines."
                         : "Can't find the pattern \"" + settings.pattern + "\" in kovra.pat.");
      return false;
    }
    // Set after the load, which works with the name in the pattern file's form; the hatch gets it
    // in the drawing's form.
    pattern.SetName(DrawingText(graph, settings.pattern));
  }
  hatch.GetPattern().CopyFrom(pattern);
  hatch.SetSolid(solid);
  // Lines cached for display still belong to the old pattern and must go once the new one is in
  // place.
  hatch.FreeDisplayCache();
  return true;
}
