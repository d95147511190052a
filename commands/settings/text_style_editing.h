#pragma once

#include <string>

class FcGraph;

// Runs the text style dialog on the drawing, the named style shown first
// (the current one when none has that name). What it changed is written
// into the drawing as one undo step "Style"; with `makeShownCurrent` the
// style shown when Close ends it becomes the current one as well. Esc
// drops what was typed and not applied; what Apply, New and Rename did
// stays. True when the drawing changed.
bool EditTextStyles(FcGraph& graph, const std::string& shown, bool makeShownCurrent);
