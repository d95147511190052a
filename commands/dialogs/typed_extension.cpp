/*
 * Compares the path's extension with the list entries in order, so with duplicate entries the
 * first one gives the index.
 */
#include "commands/dialogs/typed_extension.h"

#include <string>

#include "core/paths.h"
#include "database/object.h"

std::optional<int> TypedExtensionType(std::string_view path, std::span<const std::string_view> extensions) {
  const std::string extension = PathExtension(path);
  for (std::size_t type = 0; type < extensions.size(); ++type)
    if (EqualsNoCase(extension, extensions[type])) return static_cast<int>(type);
  return std::nullopt;
}
