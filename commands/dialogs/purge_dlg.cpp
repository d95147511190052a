/*
 * Builds the five lists of the purge sheet once, when the dialog is constructed, by walking the
 * drawing's tables and keeping the names of records that nothing refers to. Each table has its own
 * function with its own exceptions. The constructor then turns the names into dialog text and
 * sorts them, so the pages hold shown names and not the drawing's own spelling. The graph is only
 * read and no pointer to it is kept.
 */
#include "commands/dialogs/purge_dlg.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "commands/dialogs/dialog_text.h"
#include "database/block.h"
#include "database/graph.h"

namespace {

// Both tables are indexed by the Page enum, so their entries must stay in its order.
const char* const kTabs[CPurgeDlg::kPageCount] = {"Block", "Layer", "Line type", "Text Style", "Dimensin Style"};
const char* const kLabels[CPurgeDlg::kPageCount] = {
    "The list of the blocks that can be purged", "The list of the layers that can be purged",
    "The list of the line types that can be purged", "The list of the text styles that can be purged",
    "The list of the dimension style that can be purged"};

// Besides blocks in use, this leaves out anonymous ones and the model and paper space blocks,
// which hold the drawing's layouts and so must stay even when nothing refers to them. Paper space
// is matched by prefix, so "*Paper_Space0" is left out as well.
std::vector<std::string> Blocks(const FcBlockList& blocks) {
  std::vector<std::string> names;
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    if (block == nullptr || !block->IsUnreferenced() || (block->GetFlags() & kBlockAnonymous) != 0) continue;
    const std::string& name = block->GetName();
    if (EqualsNoCase(name, "*Model_Space") || StartsWithNoCase(name, "*Paper_Space")) continue;
    names.push_back(name);
  }
  return names;
}

// Layers are judged by their entity count, not by a reference mark as the other tables are.
std::vector<std::string> Layers(const FcLayerList& layers) {
  std::vector<std::string> names;
  for (int i = 0; i < layers.GetCount(); ++i)
    if (const FcLayer* layer = layers.GetAt(i); layer != nullptr && layer->GetEntityCount() == 0)
      names.push_back(layer->GetName());
  return names;
}

// ByLayer, ByBlock and Continuous are built-in line types and are not offered even when
// unreferenced.
std::vector<std::string> Linetypes(const FcLinetypeList& linetypes) {
  std::vector<std::string> names;
  for (int i = 0; i < linetypes.GetCount(); ++i) {
    const FcLineType* linetype = linetypes.GetAt(i);
    if (linetype == nullptr || !linetype->IsUnreferenced()) continue;
    const std::string& name = linetype->GetName();
    if (EqualsNoCase(name, "ByLayer") || EqualsNoCase(name, "ByBlock") || EqualsNoCase(name, "Continuous")) continue;
    names.push_back(name);
  }
  return names;
}

// Styles that stand for a shape file are left out, and so is the standard style, in any case.
std::vector<std::string> TextStyles(const FcTextStyleList& styles) {
  std::vector<std::string> names;
  for (int i = 0; i < styles.GetCount(); ++i)
    if (const FcTextStyle* style = styles.GetAt(i); style != nullptr && style->IsUnreferenced() &&
                                                    !style->IsShapeFile() &&
                                                    !EqualsNoCase(style->GetName(), "standard"))
      names.push_back(style->GetName());
  return names;
}

// The last dimension style always stays.
std::vector<std::string> DimStyles(const FcDimStyleList& styles) {
  std::vector<std::string> names;
  if (styles.GetCount() <= 1) return names;
  for (int i = 0; i < styles.GetCount(); ++i)
    if (const FcDimStyle* style = styles.GetAt(i); style != nullptr && style->IsUnreferenced())
      names.push_back(style->GetName());
  return names;
}

// The lists sort their entries, as the user reads them: without regard to
// case.
void SortNames(std::vector<std::string>& names) {
  // A stable sort keeps names that differ only in case in table order, so the list comes out the
  // same each time.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return LessNoCase(a, b); });
}

}  // namespace

// A page number out of range gives an empty text and does not read past the table.
const char* CPurgeDlg::TabText(int page) { return page >= 0 && page < kPageCount ? kTabs[page] : ""; }

const char* CPurgeDlg::ListLabel(int page) { return page >= 0 && page < kPageCount ? kLabels[page] : ""; }

CPurgeDlg::CPurgeDlg(const FcGraph& graph, std::string caption, int firstPage)
    : m_caption(std::move(caption)), m_nFirstPage(firstPage) {
  m_pages[kBlocks].m_candidates = Blocks(graph.GetBlockList());
  m_pages[kLayers].m_candidates = Layers(graph.GetLayerList());
  m_pages[kLinetypes].m_candidates = Linetypes(graph.GetLinetypeList());
  m_pages[kTextStyles].m_candidates = TextStyles(graph.GetTextStyleList());
  m_pages[kDimStyles].m_candidates = DimStyles(graph.GetDimStyleList());
  for (CPurgePage& page : m_pages) {
    // Conversion comes before sorting, because the order has to suit the text the user sees.
    for (std::string& name : page.m_candidates) name = DialogText(graph, name);
    SortNames(page.m_candidates);
  }
}

// Looks at the chosen names, not the candidates, so it is false until the sheet has filled
// m_names.
bool CPurgeDlg::AnySelected() const {
  return std::any_of(std::begin(m_pages), std::end(m_pages), [](const CPurgePage& page) { return !page.m_names.empty(); });
}
