/*
 * Turns a block's attribute definitions into the attributes of one placed reference.
 * AttributeMatrix gives the move from block to drawing coordinates, and CreateInsertAttributes
 * copies each definition through it. The values are then settled on the command line or in a
 * dialog, as the program settings say, while the attributes are still outside the drawing. The
 * caller adds the finished list, closed by a seqend, to the drawing.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/block/block_commands.h"
#include "commands/command_support.h"
#include "commands/dialogs/attribute_edit_dlg.h"
#include "commands/dialogs/dialog_text.h"
#include "database/block.h"
#include "database/block_markers.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "entities/text/attribute.h"
#include "entities/blocks/insert.h"
#include "entities/text/text_style_lookup.h"
#include "platform/frame_link.h"
#include "platform/program_settings.h"
#include "shell/input_request.h"
#include "shell/modal_dialog.h"

namespace {

// A value asked as "prompt<current>": an answer replaces it, Enter keeps
// it; false when cancelled.
bool AskValue(const FcAttributeDef& definition, FcAttribute& attribute) {
  // The attribute is not in the drawing yet: the command's drawing gives
  // the code page.
  const FcGraph* graph = CurrentGraph();
  std::string text;
  const int status = GetString(
      ShownContents(graph, definition.GetPrompt()) + "<" + ShownContents(graph, attribute.GetText()) + ">", text);
  // An empty answer counts as Enter, so a value cannot be blanked here.
  if (status == FC_INPUT_OK && !text.empty()) attribute.SetText(text, TextCodePageOf(graph));
  return status == FC_INPUT_OK || status == FC_INPUT_NONE;
}

// The value dialog over every attribute made so far, constant ones too;
// false when it was not confirmed.
bool AskValuesInDialog(const std::string& blockName, const FcEntitySets& definitions,
                       const std::vector<std::pair<const FcAttributeDef*, FcAttribute*>>& pairs) {
  std::vector<FcAttribute*> made;
  for (const auto& pair : pairs) made.push_back(pair.second);
  CAttributeEditDlg dialog;
  dialog.m_pAttributes = &made;
  dialog.m_pAttributeDefs = &definitions;
  // The attributes are not in the drawing yet: the command's drawing
  // gives the code page.
  dialog.m_pGraph = CurrentGraph();
  dialog.m_strBlockName = DialogText(dialog.m_pGraph, blockName);
  return RunModalDialog(dialog) == CModalDialog::kOk;
}

}  // namespace

// The order matters: the base point is first moved onto the insertion point, and scale and
// rotation then turn about that point. With base (1,0), insertion (10,5), both scales 2 and a half
// turn, the block's point (3,0) goes to (12,5), then (14,5), then (6,5). Without a block record
// the base is the origin.
FcMatrix2d AttributeMatrix(const FcInsert& insert) {
  const FcBlock* block = insert.GetBlockRecord();
  const FcPoint2d base = block != nullptr ? block->GetBasePoint() : FcPoint2d{};
  const FcPoint2d at = insert.GetInsertionPoint();
  FcMatrix2d matrix;
  TranslationMatrix(at.x - base.x, at.y - base.y, matrix);
  FcMatrix2d step;
  ScaleXYAboutPointMatrix(at.x, at.y, insert.GetXScale(), insert.GetYScale(), step);
  MultiplyMatrix(matrix, step);
  RotationMatrix(at.x, at.y, insert.GetRotation(), step);
  MultiplyMatrix(matrix, step);
  return matrix;
}

// On false, out still holds the attributes made so far and the caller must delete them, as none
// has reached the drawing.
bool CreateInsertAttributes(const FcMatrix2d& matrix, const std::string& blockName, const FcEntitySets& definitions,
                            std::vector<FcEntity*>& out, bool noPrompt) {
  out.clear();
  const ProgramSettings& settings = GetProgramSettings();
  const bool ask = !noPrompt && settings.attreq == 1;
  std::vector<std::pair<const FcAttributeDef*, FcAttribute*>> made;
  for (const FcEntity* entity : definitions) {
    const auto* definition = dynamic_cast<const FcAttributeDef*>(entity);
    if (definition == nullptr) continue;
    auto* attribute = NewEntityOrReport<FcAttribute>();
    if (attribute == nullptr) return false;
    attribute->Copy(definition);
    attribute->SetSubEntity(true);
    attribute->Transform(matrix);
    out.push_back(attribute);
    made.push_back({definition, attribute});
    // Constant and preset attributes keep the definition's value in this first round of prompts.
    const bool fixed = (definition->GetFlags() & (kAttributeConstant | kAttributePreset)) != 0;
    if (ask && settings.attdia == 0 && !fixed && !AskValue(*definition, *attribute)) return false;
  }
  // The second round starts only when every first answer is in, and offers each value just given
  // as the default.
  if (ask && settings.attdia == 0) {
    bool told = false;
    for (const auto& [definition, attribute] : made) {
      if ((attribute->GetFlags() & kAttributeVerify) == 0) continue;
      if (!told) PrintMessage("Verify attribute values");
      told = true;
      if (!AskValue(*definition, *attribute)) return false;
    }
  }
  if (!noPrompt && settings.attdia == 1 && !AskValuesInDialog(blockName, definitions, made)) return false;
  // The seqend goes in last because it ends the run of attributes that follows the reference.
  auto* seqend = NewEntityOrReport<FcSeqend>();
  if (seqend == nullptr) return false;
  out.push_back(seqend);
  return true;
}
