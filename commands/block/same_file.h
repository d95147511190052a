#pragma once

#include <string>

class FcGraph;

// Whether two paths name one file, by whatever names; false when either
// does not exist.
bool IsSameFile(const std::string& first, const std::string& second);

// Whether the path names the file the drawing was opened from or last
// saved to: a command writing there would replace the drawing on disk,
// and a drawing without changes closes without asking to be saved.
bool IsDrawingsOwnFile(const FcGraph& graph, const std::string& path);
