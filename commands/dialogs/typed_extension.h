#pragma once

#include <optional>
#include <span>
#include <string_view>

// A file name typed with the extension of one of a dialog's file types
// says which type the user wants written, whichever type the list still
// shows. The place in the list of the extension the path ends in, compared
// without regard to case; nothing for any other extension or none.
std::optional<int> TypedExtensionType(std::string_view path, std::span<const std::string_view> extensions);
