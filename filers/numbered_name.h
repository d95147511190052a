#pragma once

#include <functional>
#include <string>
#include <string_view>

// The name a record takes when a record before it in its table holds its
// name to a look-up (case ignored as the names' code page folds it, or a
// long name cut alike): the name's first whole characters, leaving room
// within a name field for a number, followed by the smallest number that
// gives a name taken does not answer true for. Every table names such
// twins apart this way, so that a drawing opened twice names them alike.
std::string NumberedName(std::string_view name, int codePage, const std::function<bool(const std::string&)>& taken);
