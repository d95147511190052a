#include "commands/dialogs/attribute_edit_dlg.h"

#include <algorithm>

#include "commands/dialogs/dialog_text.h"
#include "core/code_pages.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/symbol_list.h"
#include "entities/text/attribute.h"
#include "entities/text/text_style_lookup.h"

namespace {

// The block's first definition of the tag not yet paired; null when the
// block (perhaps redefined since) has none. A block may define one tag more
// than once: each of its attributes takes the next such definition. The
// letter case is ignored only outside double-byte letters, whose second
// byte may look like an ASCII letter.
const FcAttributeDef* DefinitionOf(const FcEntitySets* definitions, const std::string& tag, int codePage,
                                   std::vector<const FcAttributeDef*>& paired) {
  if (definitions == nullptr) return nullptr;
  for (const FcEntity* entity : *definitions) {
    const auto* definition = dynamic_cast<const FcAttributeDef*>(entity);
    if (definition == nullptr || !EqualsNoCaseMultibyte(definition->GetTag(), tag, codePage)) continue;
    if (std::find(paired.begin(), paired.end(), definition) != paired.end()) continue;
    paired.push_back(definition);
    return definition;
  }
  return nullptr;
}

}  // namespace

std::vector<CAttributeEditDlg::Row> CAttributeEditDlg::Rows() const {
  std::vector<Row> rows{{"TAG[Prompt]", "Value", -1}};
  if (m_pAttributes == nullptr) return rows;
  // Attributes and definitions pair by tag: after the block was redefined
  // their orders and numbers may differ, and pairing by position would
  // show one attribute's value under another's prompt.
  const int codePage = m_pGraph != nullptr ? m_pGraph->GetSysVars().dwgcodepage : kDefaultCodePage;
  std::vector<const FcAttributeDef*> paired;
  for (int i = 0; i < static_cast<int>(m_pAttributes->size()); ++i) {
    const FcAttribute* attribute = (*m_pAttributes)[i];
    if (attribute == nullptr) continue;
    const FcAttributeDef* definition = DefinitionOf(m_pAttributeDefs, attribute->GetTag(), codePage, paired);
    const std::string prompt = definition != nullptr ? definition->GetPrompt() : std::string();
    rows.push_back({DialogText(m_pGraph, attribute->GetTag() + "[" + prompt + "]"),
                    DialogContents(m_pGraph, attribute->GetText()), i});
  }
  return rows;
}

void CAttributeEditDlg::OnOK(const std::vector<Row>& rows) {
  if (m_pAttributes == nullptr) return;
  // Each row goes to its own attribute: an attribute without a definition
  // in between must not shift the later values onto the wrong ones.
  for (const Row& row : rows) {
    if (row.attribute < 0 || row.attribute >= static_cast<int>(m_pAttributes->size())) continue;
    FcAttribute* attribute = (*m_pAttributes)[row.attribute];
    // A value left as shown keeps its bytes.
    if (attribute == nullptr || row.value == DialogContents(m_pGraph, attribute->GetText())) continue;
    attribute->SetText(DrawingText(m_pGraph, row.value), TextCodePageOf(m_pGraph));
  }
}
