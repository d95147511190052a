#include "commands/block/same_file.h"

#include <filesystem>
#include <system_error>

#include "database/graph.h"
#include "shell/application_link.h"

bool IsSameFile(const std::string& first, const std::string& second) {
  std::error_code error;
  return std::filesystem::equivalent(first, second, error) && !error;
}

std::string OpenDrawingsFile(const FcGraph& graph, const std::string& path) {
  // A command writing there would replace the drawing on disk, and a
  // drawing without changes closes without asking to be saved.
  const FcSystemVar& vars = graph.GetSysVars();
  if (vars.dwgtitled != 0 && IsSameFile(vars.dwgprefix.str() + vars.dwgname.str(), path))
    return "the drawing's own file";
  ApplicationLink* link = GetApplicationLink();
  if (link != nullptr && link->IsFileOfOtherDrawing(path, &graph))
    return "the file of a drawing open in another window";
  return {};
}

std::string OpenDrawingRefusal(const FcGraph& graph, const std::string& path, std::string_view refusing) {
  const std::string drawing = OpenDrawingsFile(graph, path);
  if (drawing.empty()) return {};
  return std::string(refusing) + " over " + drawing + " \"" + path + "\"!";
}
