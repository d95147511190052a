#pragma once

#include <string>
#include <string_view>

class FcGraph;

// Whether two paths name one file, by whatever names; false when either
// does not exist.
bool IsSameFile(const std::string& first, const std::string& second);

// Which open drawing's file the path names, by whatever name, for a
// command about to write there: "the drawing's own file" (the one it was
// opened from or last saved to), or "the file of a drawing open in
// another window", whose next save would put it back without a word;
// empty for any other path.
std::string OpenDrawingsFile(const FcGraph& graph, const std::string& path);

// The line a writer refuses an open drawing's file with, beginning with
// what it refuses ("Can't print"), or empty where it may write. Every
// writer asks it before it asks whether to replace the file: a Yes it
// would then refuse promised what does not happen.
std::string OpenDrawingRefusal(const FcGraph& graph, const std::string& path, std::string_view refusing);
