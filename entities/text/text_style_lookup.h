#pragma once

#include "core/handle.h"

class FcGraph;
class FcTextStyle;

// How the text entities find their style record again, and the code page
// their bytes are in.

// The drawing's style of the handle, else its current style; null when
// it has neither.
FcTextStyle* StyleByHandleOrCurrent(const FcGraph* graph, FcHandle handle);
// The height a text read from a file takes when the file gives none above
// 0, which would show nothing: its style's fixed height, else the
// fallback. A height above 0 stays.
double ReadableTextHeight(double height, const FcTextStyle* style, double fallback);
// The width factor texts that follow the style draw with: 1 for a style
// whose factor, as a file may give it, is 0 or no number, whose text would
// draw every glyph on one spot.
double ReadableWidthFactor(const FcTextStyle& style);
// The target drawing's style of the source style's name, else the
// target's current style.
FcTextStyle* StyleInOtherGraph(const FcTextStyle* source, const FcGraph& target);
// The code page of the drawing's texts; the default page without one.
int TextCodePageOf(const FcGraph* graph);
