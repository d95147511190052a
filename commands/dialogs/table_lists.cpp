/*
 * Turns the names in a drawing's tables into the text the dialogs' lists show, and a shown text
 * back into the record it stands for. On the way out a name goes through DialogText and, for the
 * sorted lists, through SortedNoCase. On the way back the text is first turned into the code page
 * with DrawingText and looked up by name; if that fails, it is compared with the text each record
 * shows as. Nothing is kept between calls, so a result describes the tables as they are at that
 * moment.
 */
#include "commands/dialogs/table_lists.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "commands/dialogs/dialog_text.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/object.h"
#include "database/text_style.h"

namespace {

// The first of the table's first count records whose name shows as the
// text; null when none does. The block table counts its entities too, so
// the count is the caller's.
template <typename Table>
auto RecordShownAs(const FcGraph& graph, const Table& table, int count, std::string_view shown)
    -> decltype(table.GetAt(0)) {
  // Names that differ just in bytes the code page does not define show the same text. The record
  // earlier in the table then wins, and the later one is not reached this way.
  for (int i = 0; i < count; ++i) {
    const auto record = table.GetAt(i);
    if (record != nullptr && DialogText(graph, record->GetName()) == shown) return record;
  }
  return nullptr;
}

// The name of the record shown so, else the name shown turned into the
// code page, as is one typed anew.
template <typename Record>
std::string StoredNameOf(const FcGraph* graph, std::string_view shown,
                         Record* (*shownRecord)(const FcGraph&, std::string_view)) {
  const Record* record = graph != nullptr ? shownRecord(*graph, shown) : nullptr;
  // A caller gets a name back whether or not a record has it, so the result does not prove that
  // the record exists. Without a graph no record can be asked and the text is just converted.
  return record != nullptr ? record->GetName() : DrawingText(graph, shown);
}

// One entry per record, in table order, so a position in the result is also the position in the
// table. Each index below GetCount must yield a record, since none is skipped here.
template <typename Table>
std::vector<std::string> RecordNames(const FcGraph* graph, const Table& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.GetCount(); ++i) names.push_back(DialogText(graph, table.GetAt(i)->GetName()));
  return names;
}

}  // namespace

std::vector<std::string> SortedNoCase(std::vector<std::string> names) {
  // "b", "A", "a" becomes "A", "a", "b": the two that compare equal stay as they came, where a
  // plain sort could swap them.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return LessNoCase(a, b); });
  return names;
}

std::vector<std::string> OfferedBlockNames(const FcGraph& graph) {
  std::vector<std::string> names;
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    if (block == nullptr || (block->GetFlags() & kBlockAnonymous) != 0) continue;
    const std::string& name = block->GetName();
    // The star is looked for in the stored name, before conversion. The empty test has to come
    // first because front() on an empty string is undefined.
    if (name.empty() || name.front() == '*') continue;
    names.push_back(DialogText(graph, name));
  }
  // The order is that of the shown texts, as conversion came before sorting.
  return SortedNoCase(std::move(names));
}

std::vector<std::string> SortedLayerNames(const FcGraph& graph) {
  return SortedNoCase(RecordNames(&graph, graph.GetLayerList()));
}

std::vector<std::string> LinetypeNames(const FcGraph& graph) { return RecordNames(&graph, graph.GetLinetypeList()); }

std::vector<std::string> SortedDimStyleNames(const FcGraph& graph) {
  return SortedNoCase(RecordNames(&graph, graph.GetDimStyleList()));
}

// The pointers are the table's own records, not copies, so a change made through one changes the
// drawing.
std::vector<FcTextStyle*> NamedTextStyles(const FcTextStyleList& styles) {
  std::vector<FcTextStyle*> named;
  for (int i = 0; i < styles.GetCount(); ++i) {
    if (!styles.GetAt(i)->IsShapeFile()) named.push_back(styles.GetAt(i));
  }
  return named;
}

std::vector<std::string> SortedTextStyleNames(const FcGraph& graph) {
  // Sorting breaks the match with the positions in NamedTextStyles; a row of this list has to be
  // traced back by its name.
  return SortedNoCase(TextStyleNames(graph.GetTextStyleList()));
}

std::vector<std::string> DimStyleNames(const FcGraph& graph) { return RecordNames(&graph, graph.GetDimStyleList()); }

std::vector<std::string> TextStyleNames(const FcTextStyleList& styles) {
  std::vector<std::string> names;
  for (const FcTextStyle* style : NamedTextStyles(styles))
    names.push_back(DialogText(styles.GetGraph(), style->GetName()));
  return names;
}

int FindListEntry(const std::vector<std::string>& entries, std::string_view name) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (EqualsNoCase(entries[i], name)) return static_cast<int>(i);
  return -1;
}

FcLayer* LayerOfShownName(const FcGraph& graph, std::string_view shown) {
  const FcLayerList& layers = graph.GetLayerList();
  // The lookup by name comes first so that a name which converts cleanly finds its own record, not
  // an earlier one that happens to show the same text.
  if (FcLayer* named = layers.FindByName(DrawingText(graph, shown))) return named;
  return RecordShownAs(graph, layers, layers.GetCount(), shown);
}

FcLineType* LinetypeOfShownName(const FcGraph& graph, std::string_view shown) {
  const FcLinetypeList& linetypes = graph.GetLinetypeList();
  if (FcLineType* named = linetypes.FindByName(DrawingText(graph, shown))) return named;
  return RecordShownAs(graph, linetypes, linetypes.GetCount(), shown);
}

FcDimStyle* DimStyleOfShownName(const FcGraph& graph, std::string_view shown) {
  const FcDimStyleList& styles = graph.GetDimStyleList();
  if (FcDimStyle* named = styles.Find(DrawingText(graph, shown))) return named;
  return RecordShownAs(graph, styles, styles.GetCount(), shown);
}

FcTextStyle* TextStyleOfShownName(const FcGraph& graph, std::string_view shown) {
  const FcTextStyleList& styles = graph.GetTextStyleList();
  if (FcTextStyle* named = styles.Find(DrawingText(graph, shown))) return named;
  // A shape file's empty name is no name a user chose.
  if (shown.empty()) return nullptr;
  return RecordShownAs(graph, styles, styles.GetCount(), shown);
}

FcBlock* BlockOfShownName(const FcGraph& graph, std::string_view shown) {
  const FcBlockList& blocks = graph.GetBlockList();
  if (FcBlock* named = blocks.FindByName(DrawingText(graph, shown))) return named;
  // No filter applies here: a block that OfferedBlockNames leaves out, such as one whose name
  // starts with "*", can still be found.
  return RecordShownAs(graph, blocks, blocks.GetBlockCount(), shown);
}

std::string StoredTextStyleName(const FcGraph* graph, std::string_view shown) {
  // Going through the record keeps bytes of its name that turning the shown text back would lose.
  return StoredNameOf(graph, shown, TextStyleOfShownName);
}

std::string StoredBlockName(const FcGraph* graph, std::string_view shown) {
  return StoredNameOf(graph, shown, BlockOfShownName);
}
