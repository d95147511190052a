#pragma once

#include <string_view>

#include "core/resbuf.h"

// The node's text; empty for a node without one.
inline std::string_view TextOf(const FcResBuf& group) {
  return group.text != nullptr ? std::string_view(group.text) : std::string_view();
}
