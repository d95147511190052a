#include "commands/block/same_file.h"

#include <filesystem>
#include <system_error>

#include "database/graph.h"

bool IsSameFile(const std::string& first, const std::string& second) {
  std::error_code error;
  return std::filesystem::equivalent(first, second, error) && !error;
}

bool IsDrawingsOwnFile(const FcGraph& graph, const std::string& path) {
  const FcSystemVar& vars = graph.GetSysVars();
  return vars.dwgtitled != 0 && IsSameFile(vars.dwgprefix.str() + vars.dwgname.str(), path);
}
