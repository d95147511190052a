/*
 * Finds the program's linetype file and words the message for a line without a linetype.
 */
#include "commands/settings/linetype_file.h"

#include "platform/file_system.h"
#include "platform/program_settings.h"

bool FindProgramLinetypeFile(std::string& path) {
  const std::string& directory = GetProgramSettings().program_directory;
  // "Support" is joined without a separator, so it names a subfolder only when the directory
  // already ends in one.
  return FindFileInPathList(directory + ";" + directory + "Support", &path, kLinetypeFile);
}

std::string PassedOverLinetypeLine(const FcLinetypeFileLine& line) {
  return "Line " + std::to_string(line.number) + " of the linetype file holds no linetype: " + line.text;
}
