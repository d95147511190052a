/*
 * Lets the user pick one text-like entity and edit its contents in the dialog that fits its type.
 * The command picks through a type filter, then hands the entity to a dispatcher that chooses the
 * editor by dynamic type. The editors defined here share one path: copy the entity into a dialog,
 * run it, and on OK open an undo section, record the entity, write the values back and redraw.
 * Recording has to come before the first setter, or Undo would keep the new state. The height and
 * line-break helpers after the namespace also serve the command that creates multiline text.
 */
#include <cmath>
#include <string>
#include <string_view>

#include "commands/dialogs/att_edt_dlg.h"
#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/input_text_dlg.h"
#include "commands/dialogs/mtext_dlg.h"
#include "commands/dimension/dimension_commands.h"
#include "commands/text/text_commands.h"
#include "commands/undo_section.h"
#include "commands/dialogs/table_lists.h"
#include "core/point2d.h"
#include "core/resbuf.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/text_style.h"
#include "entities/text/attribute.h"
#include "entities/dimensions/dimension.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/dimensions/tolerance.h"
#include "platform/frame_link.h"
#include "shell/entity_select_filter.h"
#include "shell/input_request.h"
#include "shell/modal_dialog.h"
#include "shell/select_objects.h"

namespace {

// Type names for the pick filter. IsEditable and EditTextEntity have to cover the same kinds: a
// type added here alone could be picked but would only bring the refusal message.
const char* const kEditableTypes[] = {"TEXT", "MTEXT", "ATTDEF", "DIMENSION", "TOLERANCE"};

// The drawing picks only through the filter while the scope lasts.
class FilterScope {
 public:
  // Remembers the filter that was set before, so that scopes can nest and the destructor puts back
  // exactly what it found, on every way out of the block.
  FilterScope(FcGraph& graph, FcSelectFilter& filter) : graph_(graph), previous_(graph.GetSelectFilter()) {
    graph_.SetSelectFilter(&filter);
  }
  ~FilterScope() { graph_.SetSelectFilter(previous_); }
  // A copy would restore the earlier filter a second time, possibly while another scope is still
  // in force.
  FilterScope(const FilterScope&) = delete;
  FilterScope& operator=(const FilterScope&) = delete;

 private:
  FcGraph& graph_;
  // May be null, when no filter was set; that is then what gets restored. Not owned.
  FcSelectFilter* previous_;
};

// The entity's layer as the dialogs show it.
std::string LayerName(const FcGraph& graph, const FcEntity& entity) {
  const FcLayer* layer = entity.GetLayer();
  return layer != nullptr ? DialogText(graph, layer->GetName()) : "0";
}

// Each value is applied only when it is usable: a layer name that the drawing can't resolve leaves
// the entity on its layer, and a colour outside 0 to 256 leaves its colour.
void SetLayerAndColor(FcGraph& graph, FcEntity& entity, const std::string& shownLayer, std::int16_t color) {
  if (FcLayer* layer = LayerOfShownName(graph, shownLayer)) entity.SetLayer(layer);
  if (color >= 0 && color <= 256) entity.SetColor(color);
}

// Must be called before any setter runs, since the section has to see the entity in its old state.
// On false the callers leave the entity untouched.
bool RecordEdited(FcUndoSection& section, FcEntity& entity) {
  FcEntitySets changed(1);
  changed.Add(&entity);
  return section.RecordChanged(changed);
}

// An entity whose text was emptied is erased, so that Undo brings it back;
// any other is recorded before it changes. True when the caller goes on
// to change it.
bool RecordOrErase(FcUndoSection& section, FcEntity& entity, bool emptied) {
  // False covers two cases, the entity erased and the recording refused; in both the caller must
  // not write to the entity any more.
  if (!emptied) return RecordEdited(section, entity);
  FcEntitySets erased(1);
  erased.Add(&entity);
  section.EraseRecorded(erased);
  return false;
}

// Draws the edited entity again and shows it, so that the next pick sees
// it as it now is.
void Refresh(FcGraph& graph, FcEntity& entity) {
  graph.RedrawEntity(&entity);
  graph.Redraw();
}

// Works on copies held by the dialog, so the entity stays as it was until OK. An emptied line
// erases the entity instead of leaving a text without characters.
int EditSingleLineText(FcGraph& graph, FcText& text) {
  CInputTextDlg dialog;
  dialog.m_strText = DialogContents(graph, text.GetText());
  dialog.m_dHeight = text.GetHeight();
  dialog.m_dWidthFactor = text.GetWidthFactor();
  // The entity keeps the angle in radians and the dialog shows degrees; the way back multiplies by
  // kDegToRad.
  dialog.m_dObliqueAngle = text.GetObliqueAngle() * kRadToDeg;
  dialog.m_pStyleList = &graph.GetTextStyleList();
  dialog.m_pTextStyle = text.GetStyle();
  dialog.m_pGraph = &graph;
  dialog.m_strLayer = LayerName(graph, text);
  dialog.m_nColor = text.GetColor();
  // Leaving here, before the undo section is opened, means that a cancelled dialog adds no undo
  // step.
  if (RunModalDialog(dialog) != CModalDialog::kOk) return kStatusDone;
  FcUndoSection section(graph, "EditText", FcUndoSection::Steps::kWholeRun);
  if (!RecordOrErase(section, text, dialog.m_strText.empty())) return kStatusDone;
  // Without a style chosen (a drawing without styles) the text keeps its own.
  FcTextStyle* style = dialog.m_pTextStyle != nullptr ? dialog.m_pTextStyle : text.GetStyle();
  text.SetText(DrawingText(graph, dialog.m_strText), graph.GetSysVars().dwgcodepage);
  text.SetStyle(style);
  // The sign of a typed height is dropped: -2.5 becomes 2.5. A 0 stays 0 and falls to the default
  // of the style just chosen, not of the one the text had.
  text.SetHeight(TextHeightOrDefault(graph, style, std::fabs(dialog.m_dHeight)));
  text.SetWidthFactor(dialog.m_dWidthFactor);
  text.SetObliqueAngle(dialog.m_dObliqueAngle * kDegToRad);
  SetLayerAndColor(graph, text, dialog.m_strLayer, dialog.m_nColor);
  Refresh(graph, text);
  return kStatusDone;
}

// Builds the flags from nothing but the four check boxes. Constant wins over Verify and Preset:
// with all four ticked, only invisible and constant are set.
std::int16_t AttributeFlags(const CAttEdtDlg& dialog) {
  // A constant attribute is never asked for, so it has nothing to verify
  // or preset.
  const std::int16_t invisible = dialog.m_bInvisible != 0 ? kAttributeInvisible : 0;
  if (dialog.m_bConstant != 0) return invisible | kAttributeConstant;
  return static_cast<std::int16_t>(invisible | (dialog.m_bVerify != 0 ? kAttributeVerify : 0) |
                                   (dialog.m_bPreset != 0 ? kAttributePreset : 0));
}

// Edits tag, prompt and value together. Unlike a plain text, a definition whose value was emptied
// is kept, so it is recorded with RecordEdited and never erased here.
int EditAttributeDef(FcGraph& graph, FcAttributeDef& definition) {
  CAttEdtDlg dialog;
  dialog.m_strTag = DialogText(graph, definition.GetTag());
  dialog.m_strPrompt = DialogContents(graph, definition.GetPrompt());
  dialog.m_strValue = DialogContents(graph, definition.GetText());
  dialog.m_pStyleList = &graph.GetTextStyleList();
  dialog.m_pStyle = definition.GetStyle();
  dialog.m_dHeight = definition.GetHeight();
  dialog.m_dWidthFactor = definition.GetWidthFactor();
  dialog.m_dOblique = definition.GetObliqueAngle() * kRadToDeg;
  const std::int16_t flags = definition.GetFlags();
  // The dialog keeps each check box as an int of 0 or 1, so the flag bits are taken apart here and
  // put together again by AttributeFlags.
  dialog.m_bInvisible = (flags & kAttributeInvisible) != 0 ? 1 : 0;
  dialog.m_bConstant = (flags & kAttributeConstant) != 0 ? 1 : 0;
  dialog.m_bVerify = (flags & kAttributeVerify) != 0 ? 1 : 0;
  dialog.m_bPreset = (flags & kAttributePreset) != 0 ? 1 : 0;
  if (RunModalDialog(dialog) != CModalDialog::kOk) return kStatusDone;
  FcUndoSection section(graph, "EditText", FcUndoSection::Steps::kWholeRun);
  if (!RecordEdited(section, definition)) return kStatusDone;
  const int codePage = graph.GetSysVars().dwgcodepage;
  definition.SetTag(DrawingText(graph, dialog.m_strTag), codePage);
  definition.SetText(DrawingText(graph, dialog.m_strValue), codePage);
  definition.SetPrompt(DrawingText(graph, dialog.m_strPrompt), codePage);
  // The style is set before the height, because the height default is read from the style the
  // definition has by then.
  if (dialog.m_pStyle != nullptr) definition.SetStyle(dialog.m_pStyle);
  // No sign is dropped here, so a height of 0 or less gives the default: -2.5 does not become 2.5.
  definition.SetHeight(TextHeightOrDefault(graph, definition.GetStyle(), dialog.m_dHeight));
  // A factor of 0 or less is ignored and the definition keeps its own.
  if (dialog.m_dWidthFactor > 0.0) definition.SetWidthFactor(dialog.m_dWidthFactor);
  definition.SetObliqueAngle(dialog.m_dOblique * kDegToRad);
  definition.SetFlags(AttributeFlags(dialog));
  Refresh(graph, definition);
  return kStatusDone;
}

// Edits only the text override. An emptied one is stored as an empty override and the dimension
// itself stays, so there is no erasing here.
int EditDimensionText(FcGraph& graph, FcDimension& dimension) {
  CMTextDlg dialog;
  // The multiline dialog is run with its properties switched off, since style, height, layer and
  // colour are neither filled in nor read back for a dimension.
  dialog.m_bProperties = 0;
  dialog.m_strText = ShownLineBreaks(DialogContents(graph, dimension.GetTextOverride()));
  dialog.m_pGraph = &graph;
  if (RunModalDialog(dialog) != CModalDialog::kOk) return kStatusDone;
  FcUndoSection section(graph, "EditText", FcUndoSection::Steps::kWholeRun);
  if (!RecordEdited(section, dimension)) return kStatusDone;
  dimension.SetTextOverride(DrawingText(graph, StoredLineBreaks(dialog.m_strText)), graph.GetSysVars().dwgcodepage);
  // Has to follow the new override and precede the redraw, so that the drawn block is made from
  // the new text.
  dimension.RebuildBlock();
  Refresh(graph, dimension);
  return kStatusDone;
}

// Shows paragraph codes as real line breaks while the dialog is open and turns them back into
// codes before storing. Emptied contents erase the entity.
int EditMText(FcGraph& graph, FcMText& text) {
  CMTextDlg dialog;
  dialog.m_strText = ShownLineBreaks(DialogContents(graph, text.GetContents()));
  dialog.m_pGraph = &graph;
  const FcTextStyle* style = text.GetStyle();
  dialog.m_strStyle = style != nullptr ? DialogText(graph, style->GetName()) : std::string();
  dialog.m_dHeight = text.GetHeight();
  dialog.m_strLayer = LayerName(graph, text);
  dialog.m_nColor = text.GetColor();
  if (RunModalDialog(dialog) != CModalDialog::kOk) return kStatusDone;
  FcUndoSection section(graph, "EditText", FcUndoSection::Steps::kWholeRun);
  if (!RecordOrErase(section, text, dialog.m_strText.empty())) return kStatusDone;
  text.SetContents(DrawingText(graph, StoredLineBreaks(dialog.m_strText)));
  // A style the drawing lacks leaves the text its own.
  if (FcTextStyle* chosen = TextStyleOfShownName(graph, dialog.m_strStyle)) text.SetStyle(chosen);
  // Reads the style after the change above, so a height of 0 takes the fixed height of the chosen
  // style.
  text.SetHeight(TextHeightOrDefault(graph, text.GetStyle(), std::fabs(dialog.m_dHeight)));
  SetLayerAndColor(graph, text, dialog.m_strLayer, dialog.m_nColor);
  Refresh(graph, text);
  return kStatusDone;
}

bool IsEditable(const FcEntity& entity) {
  const EntityKind kind = entity.GetKind();
  return kind == kEntityText || kind == kEntityAttributeDef || kind == kEntityDimension || kind == kEntityMText ||
         kind == kEntityTolerance;
}

}  // namespace

// Takes the first positive height of the given one, the style's fixed one and the drawing's
// TEXTSIZE. For example, height 0 with a fixed height of 3.5 gives 3.5; with a fixed height of 0
// and TEXTSIZE 2.5 it gives 2.5. A null style skips the middle step.
double TextHeightOrDefault(const FcGraph& graph, const FcTextStyle* style, double height) {
  if (height > 0.0) return height;
  if (style != nullptr && style->GetFixedHeight() > 0.0) return style->GetFixedHeight();
  return graph.GetSysVars().textsize;
}

// Turns each \P code into CR LF and leaves other codes as they are. In a\Pb\\Pc only the first \P
// becomes a break: the pair of backslashes after b is copied whole, so the P behind it is plain
// text. A lone backslash at the end is copied too.
std::string ShownLineBreaks(std::string_view contents) {
  std::string shown;
  for (std::size_t i = 0; i < contents.size(); ++i) {
    if (contents[i] == '\\' && i + 1 < contents.size()) {
      if (contents[i + 1] == 'P') {
        shown += "\r\n";
        ++i;
        continue;
      }
      // An escaped backslash is no code.
      shown += contents[i];
      // Takes the second character of the pair as well, so that it can't be read as the start of
      // another code.
      shown += contents[++i];
      continue;
    }
    shown += contents[i];
  }
  return shown;
}

// The way back from ShownLineBreaks. CR LF, a lone CR and a lone LF each give one \P, so a CR LF
// followed by LF gives two. Backslashes pass unchanged, so a \P typed by hand is stored as a
// break.
std::string StoredLineBreaks(std::string_view text) {
  std::string stored;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // Steps over the LF of a CR LF pair, which would otherwise count as a second break.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      stored += "\\P";
      continue;
    }
    stored += text[i];
  }
  return stored;
}

// Chooses the editor by dynamic type. The attribute definition is tried before the text, so an
// entity that answers to both casts gets the dialog with tag and prompt. An entity without an
// owning drawing is left alone.
int EditTextEntity(FcEntity& entity) {
  FcGraph* graph = OwnerGraphOf(entity);
  if (graph == nullptr) return kStatusDone;
  if (auto* definition = dynamic_cast<FcAttributeDef*>(&entity)) return EditAttributeDef(*graph, *definition);
  if (auto* text = dynamic_cast<FcText*>(&entity)) return EditSingleLineText(*graph, *text);
  if (auto* mtext = dynamic_cast<FcMText*>(&entity)) return EditMText(*graph, *mtext);
  if (auto* dimension = dynamic_cast<FcDimension*>(&entity)) return EditDimensionText(*graph, *dimension);
  if (auto* tolerance = dynamic_cast<FcTolerance*>(&entity)) return EditToleranceText(*graph, *tolerance);
  return kStatusDone;
}

// Asks until an editable entity is picked, edits that one and ends. Any pick status other than OK
// ends the command as well.
int CmdDDEdit() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcEntSelectFilter filter;
  for (const char* type : kEditableTypes) filter.AddType(type);
  for (;;) {
    std::string text;
    FcPoint2d point;
    FcEntity* picked = nullptr;
    int status = 0;
    {
      // The scope closes before the entity is edited, so the dialog and the redraw run with the
      // earlier filter back in place.
      FilterScope scope(*graph, filter);
      status = PickOneObject("Select text or dimension to edit", text, point, picked);
    }
    if (status != FC_INPUT_OK) return kStatusDone;
    // An OK answer that hit nothing is asked again, without a message.
    if (picked == nullptr) continue;
    if (IsEditable(*picked)) return EditTextEntity(*picked);
    PrintMessage("Please select text or dimension object!");
  }
}
