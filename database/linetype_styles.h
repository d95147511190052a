#pragma once

#include <functional>

#include "core/handle.h"

class FcFiler;
class FcGraph;
class FcLineType;
class FcTextStyle;
class FcTextStyleList;

// The elements of complex linetypes name their text styles and shape files
// by handle, so the styles must be there whenever the drawing is written.

// Binds each text and shape of the linetype to the style of the table that
// styleOf gives for the handle it holds (null for none): a text without
// one takes "standard"; a shape without one cannot be drawn and its
// element becomes plain. The number of elements that lost their style.
int BindShapeStyles(FcLineType& linetype, const FcTextStyleList& styles,
                    const std::function<const FcTextStyle*(FcHandle)>& styleOf);
// After a drawing is read: BindShapeStyles of every linetype to the
// drawing's own styles, each lost style counted as a repair of the
// linetype.
void BindLinetypeShapeStyles(FcGraph& graph, FcFiler& filer);
// Clears the unreferenced marks of the styles that complex linetypes use,
// so that a purge leaves them and a save writes them as referenced.
void MarkLinetypeShapeStyles(FcGraph& graph);
