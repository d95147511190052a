#include <memory>
#include <string>
#include <vector>

#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/purge_dlg.h"
#include "commands/settings/settings_commands.h"
#include "commands/dialogs/table_lists.h"
#include "core/resbuf.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/graph_references.h"
#include "database/mline_style.h"
#include "database/shown_text.h"
#include "database/undo_items.h"
#include "database/undo_list.h"
#include "platform/frame_link.h"

namespace {

// The entities' marks, and the records that use other records: a layer
// or a multiline style its linetypes, a dimension style its text style
// and arrow blocks, whether or not a dimension uses the style. A record
// left behind pointing at a purged one would draw wrongly and make a file
// that does not read back.
void MarkPurgeReferences(FcGraph& graph) {
  MarkReferences(graph, nullptr);
  const FcLayerList& layers = graph.GetLayerList();
  FcLinetypeList& linetypes = graph.GetLinetypeList();
  const std::vector<FcMLineStyle*> mlineStyles = MlineStylesOf(graph);
  for (int i = 0; i < linetypes.GetCount(); ++i) {
    FcLineType* linetype = linetypes.GetAt(i);
    for (int j = 0; j < layers.GetCount() && linetype->IsUnreferenced(); ++j)
      if (layers.GetAt(j)->GetLinetypeHandle() == linetype->GetHandle()) linetype->SetUnreferenced(false);
    for (const FcMLineStyle* style : mlineStyles)
      if (style->UsesLinetype(i)) linetype->SetUnreferenced(false);
  }
  const FcDimStyleList& dimStyles = graph.GetDimStyleList();
  for (int i = 0; i < dimStyles.GetCount(); ++i) dimStyles.GetAt(i)->MarkBlocksReferenced();
  FcTextStyleList& textStyles = graph.GetTextStyleList();
  for (int i = 0; i < textStyles.GetCount(); ++i) {
    FcTextStyle* style = textStyles.GetAt(i);
    for (int j = 0; j < dimStyles.GetCount() && style->IsUnreferenced(); ++j) {
      const FcDimStyle* dimStyle = dimStyles.GetAt(j);
      const FcHandle used = dimStyle->GetDimTxSty();
      if ((used != 0 && used == style->GetHandle()) ||
          SameTableName(&graph, dimStyle->dimtxsty.str(), style->GetName()))
        style->SetUnreferenced(false);
    }
  }
}

// One group of the purge: its title, a line for each record that really
// went, and a blank line. The names come as the sheet shows them; names
// the table no longer holds are passed over.
template <typename Find, typename Purge>
void PurgeGroup(const FcGraph& graph, const char* title, const char* itemPrefix, const std::vector<std::string>& names,
                Find find, Purge purge) {
  PrintMessage(title);
  for (const std::string& shownName : names) {
    auto* record = find(shownName);
    if (record == nullptr) continue;
    const std::string shown = ShownText(graph, record->GetName());
    purge(record);
    if (find(shownName) != record) PrintMessage(itemPrefix + shown);
  }
  PrintMessage(" ");
}

// The last style always stays; the first one becomes current when the
// current one goes.
void PurgeDimStyle(FcGraph& graph, FcDimStyle* style) {
  FcDimStyleList& styles = graph.GetDimStyleList();
  if (styles.GetCount() <= 1 || !style->IsUnreferenced()) return;
  const bool wasCurrent = styles.GetCurrent() == style;
  std::unique_ptr<FcDimStyle> removed = styles.RemoveByHandle(style->GetHandle());
  if (removed == nullptr || !wasCurrent || styles.GetCount() == 0) return;
  graph.SetCurrentDimStyleByHandle(styles.GetAt(0)->GetHandle());
}

// A purged current record leaves the drawing on another one; a system
// variable still naming the record would hand it to the next entity drawn
// and to the saved file. Each falls back to the record every drawing
// holds.
void NameOnlyHeldCurrentRecords(FcGraph& graph) {
  const FcSystemVar& vars = graph.GetSysVars();
  if (graph.GetLayerList().FindByName(vars.clayer.str()) == nullptr) graph.SetCurrentLayer("0");
  if (graph.GetTextStyleList().Find(vars.textstyle.str()) == nullptr) graph.SetCurrentTextStyle("standard");
  if (graph.GetLinetypeList().FindByName(vars.celtype.str()) == nullptr) graph.SetCurrentLinetype("ByLayer");
}

void PurgeChosen(FcGraph& graph, const CPurgeDlg& dialog) {
  PurgeGroup(
      graph, "Purge block...", "Purge block: ", dialog.m_pages[CPurgeDlg::kBlocks].m_names,
      [&graph](const std::string& name) { return BlockOfShownName(graph, name); },
      [&graph](FcBlock* block) { PurgeBlock(graph, block); });
  PurgeGroup(
      graph, "Purge text style...", "Purge text style: ", dialog.m_pages[CPurgeDlg::kTextStyles].m_names,
      [&graph](const std::string& name) { return TextStyleOfShownName(graph, name); },
      [&graph](FcTextStyle* style) { graph.PurgeTextStyle(style); });
  PurgeGroup(
      graph, "Purge line type...", "Purge line type: ", dialog.m_pages[CPurgeDlg::kLinetypes].m_names,
      [&graph](const std::string& name) { return LinetypeOfShownName(graph, name); },
      [&graph](FcLineType* linetype) { graph.PurgeLinetype(linetype); });
  PurgeGroup(
      graph, "Purge dimension style...", "Purge dimension style: ", dialog.m_pages[CPurgeDlg::kDimStyles].m_names,
      [&graph](const std::string& name) { return DimStyleOfShownName(graph, name); },
      [&graph](FcDimStyle* style) { PurgeDimStyle(graph, style); });
  PurgeGroup(
      graph, "Purge layer...", "Purge layer: ", dialog.m_pages[CPurgeDlg::kLayers].m_names,
      [&graph](const std::string& name) { return LayerOfShownName(graph, name); },
      [&graph](FcLayer* layer) { graph.PurgeLayer(layer); });
  NameOnlyHeldCurrentRecords(graph);
}

}  // namespace

int CmdPurge() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  MarkPurgeReferences(*graph);
  CPurgeDlg dialog(*graph, "Purge tables", 0);
  if (RunModalDialog(dialog) != CModalDialog::kOk || !dialog.AnySelected()) return kStatusDone;
  auto undo = std::make_unique<FcCombGraphUndoItem>();
  undo->SetName("Purge");
  // Without the snapshot the purge could not be taken back.
  if (!undo->Backup(*graph)) {
    PrintMessage("The drawing cannot be backed up for undo: nothing is purged.");
    return kStatusDone;
  }
  AddUndoItem(*graph, undo.release());
  PurgeChosen(*graph, dialog);
  return kStatusDone;
}
