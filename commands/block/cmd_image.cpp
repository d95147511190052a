/*
 * Runs the image manager on a copy of the drawing's image dictionary, puts the copy in place if it
 * was modified, and goes on to attach an image when the dialog was left by its attach button. The
 * undo item owns that copy, so it has to outlive the dialog.
 */
#include <memory>
#include <new>

#include "commands/block/block_commands.h"
#include "commands/block/image_procedures.h"
#include "commands/dialogs/img_mng_dlg.h"
#include "core/resbuf.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "database/undo_list.h"
#include "entities/blocks/raster_image.h"
#include "entities/blocks/undo_image_items.h"
#include "shell/command_registry.h"

int CmdImage() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  // The manager edits a copy of the dictionary that the undo item keeps;
  // applying it is the item's own exchange, so the run needs no other
  // record.
  if (NamedObjectOrNew<FcDictionary>(*graph, kImageDictionaryName) == nullptr) return kStatusDone;
  RebuildImageReactors(*graph);
  auto item = std::unique_ptr<FcImgDefUndoItem>(new (std::nothrow) FcImgDefUndoItem);
  if (item == nullptr) return kStatusDone;
  item->Capture(*graph);
  CImgMngDlg dialog;
  dialog.m_pImageDict = item->GetSavedDictionary();
  dialog.m_pGraph = graph;
  if (dialog.m_pImageDict == nullptr) return kStatusDone;
  const int code = RunModalDialog(dialog);
  if (code != CModalDialog::kOk && code != CImgMngDlg::kAttach) return kStatusDone;
  // Undo is called here to go forward: it swaps the edited copy into the drawing and leaves the
  // item holding the former state, ready for a real undo.
  if (dialog.m_bModified && item->Undo(*graph)) {
    item->SetName("Image");
    AddUndoItem(*graph, item.release());
    graph->Regen();
  }
  if (code != CImgMngDlg::kAttach) return kStatusDone;
  // Looked up again, because the exchange may have changed which dictionary the drawing holds.
  const auto* dictionary = dynamic_cast<const FcDictionary*>(graph->GetNamedObjects().GetAt(kImageDictionaryName));
  const FcRasterImageDef* definition = nullptr;
  if (dictionary != nullptr && dialog.m_nSelectedRow >= 0 && dialog.m_nSelectedRow < dictionary->GetEntryCount()) {
    definition = dynamic_cast<const FcRasterImageDef*>(dictionary->GetEntry(dialog.m_nSelectedRow).object);
  }
  // Without a usable row the user browses for a file instead.
  if (definition == nullptr) return CmdImageAttach();
  AttachImage(definition->GetResolvedPath(), DiskPath(graph, definition->GetFilePath()), "");
  return kStatusDone;
}
