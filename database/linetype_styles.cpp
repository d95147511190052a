/*
 * Ties the style handles held by linetype elements to records of the text style table.
 * BindShapeStyles does one linetype through a look-up its caller supplies, and
 * BindLinetypeShapeStyles runs that over a whole drawing with the drawing's own table.
 * MarkLinetypeShapeStyles walks the same handles to mark their styles as used.
 */
#include "database/linetype_styles.h"

#include "database/graph.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "filers/filer.h"

int BindShapeStyles(FcLineType& linetype, const FcTextStyleList& styles,
                    const std::function<const FcTextStyle*(FcHandle)>& styleOf) {
  const FcTextStyle* standard = styles.Find("standard");
  int lost = 0;
  for (int i = 0; i < linetype.GetElementCount(); ++i) {
    FcLinetypeShape shape = linetype.GetShape(i);
    if (shape.IsPlain()) continue;
    const FcTextStyle* style = shape.style != 0 ? styleOf(shape.style) : nullptr;
    if (style == nullptr) {
      // Counted even when the text then finds "standard"; without that style in the table a text
      // ends up plain, as a shape does.
      ++lost;
      style = shape.HasText() ? standard : nullptr;
    }
    if (style != nullptr) {
      shape.style = style->GetHandle();
    } else {
      // Resetting the whole value clears the flags too, which is what makes the element plain.
      shape = {};
    }
    linetype.SetShape(i, shape);
  }
  return lost;
}

void BindLinetypeShapeStyles(FcGraph& graph, FcFiler& filer) {
  const FcTextStyleList& styles = graph.GetTextStyleList();
  const auto own = [&styles](FcHandle handle) -> const FcTextStyle* { return styles.FindByHandle(handle); };
  FcLinetypeList& linetypes = graph.GetLinetypeList();
  for (int i = 0; i < linetypes.GetCount(); ++i) {
    FcLineType& linetype = *linetypes.GetAt(i);
    // One repair is counted for each lost style, so a linetype can count several times.
    for (int lost = BindShapeStyles(linetype, styles, own); lost > 0; --lost)
      filer.CountRepair(linetype.GetRecordName());
  }
}

void MarkLinetypeShapeStyles(FcGraph& graph) {
  FcTextStyleList& styles = graph.GetTextStyleList();
  const FcLinetypeList& linetypes = graph.GetLinetypeList();
  for (int i = 0; i < linetypes.GetCount(); ++i) {
    const FcLineType& linetype = *linetypes.GetAt(i);
    for (int j = 0; j < linetype.GetElementCount(); ++j) {
      const FcHandle handle = linetype.GetShape(j).style;
      if (handle == 0) continue;
      if (FcTextStyle* style = styles.FindByHandle(handle)) style->SetUnreferenced(false);
    }
  }
}
