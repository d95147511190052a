/*
 * Creates one multiline text from a box, a few options and a dialog. AskBox collects everything
 * into an MTextBox, looping over the corner prompt so that options can be given in any order
 * before the second corner. The dialog then starts from those values and the drawing's current
 * properties. Only when it closes with OK and some text is the entity made, filled and handed to
 * the undo section. The box stays in UCS until the attachment point and the direction are turned
 * to world.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "commands/command_support.h"
#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/mtext_dlg.h"
#include "commands/text/text_commands.h"
#include "commands/undo_section.h"
#include "commands/dialogs/table_lists.h"
#include "core/geometry_basics.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/text_style.h"
#include "entities/entity_listing.h"
#include "entities/text/mtext.h"
#include "platform/frame_link.h"
#include "shell/modal_dialog.h"
#include "shell/input_request.h"

namespace {

// The order is a rule: the position plus one is the attachment number, row by row from the top
// left. AttachmentPoint takes the number apart on the same terms.
const char* const kAttachmentKeywords[] = {"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"};

// What the prompts before the text settle.
struct MTextBox {
  FcPoint2d first;   // UCS
  FcPoint2d second;  // UCS
  double height = 0.0;
  double rotation = 0.0;
  // From 1 to 9, counted through the rows of kAttachmentKeywords.
  int attachment = kMTextTopLeft;
  // 1 stands for "at least" and 2 for "exact", as the Linespace option sets them.
  std::int16_t spacingStyle = 1;
  double spacingFactor = 1.0;
};

// One option of the corner prompt; false when the command ends.
bool AskOption(FcGraph& graph, const std::string& option, MTextBox& box) {
  FcSystemVar& vars = graph.GetSysVars();
  std::string text;
  if (option == "Height") {
    SetKeywords("", kInputRefuseZero | kInputRefuseNegative);
    double height = 0.0;
    const int status =
        GetDistance(&box.first, "Text height<" + FormatDrawingDistance(vars.textsize, &graph) + ">", height, text);
    if (status == FC_INPUT_NONE) {
      box.height = vars.textsize;
      return true;
    }
    if (status != FC_INPUT_OK) return false;
    box.height = height;
    // A typed height also becomes the drawing's TEXTSIZE and so the default of later texts; Enter
    // only reads it.
    vars.textsize = height;
    return true;
  }
  if (option == "Rotation") {
    double angle = 0.0;
    const int status = GetAbsoluteAngle(&box.first, "Angle<0.0>", angle, text);
    if (status == FC_INPUT_NONE) angle = 0.0;
    if (status != FC_INPUT_OK && status != FC_INPUT_NONE) return false;
    box.rotation = angle;
    return true;
  }
  if (option == "Justification") {
    SetKeywords("TL TC TR ML MC MR BL BC BR", 0);
    std::string keyword;
    const int status = GetKeyword("Specify the justification: TL/TC/TR/ML/MC/MR/BL/BC/BR<Topleft>", keyword, text);
    if (status == FC_INPUT_NONE) {
      box.attachment = kMTextTopLeft;
      return true;
    }
    if (status != FC_INPUT_OK) return false;
    const auto* found = std::find(std::begin(kAttachmentKeywords), std::end(kAttachmentKeywords), keyword);
    if (found == std::end(kAttachmentKeywords)) return false;
    // For example, MC is found at index 4 and gives attachment 5.
    box.attachment = static_cast<int>(found - std::begin(kAttachmentKeywords)) + 1;
    return true;
  }
  // What is left is Linespace, which asks two questions in a row. Enter takes "at least" for the
  // first and 1.0 for the second; any other answer that is not OK ends the command.
  SetKeywords("Atleast Exact", 0);
  std::string keyword;
  const int status = GetKeyword("Atleast/Exact<At least>", keyword, text);
  if (status != FC_INPUT_OK && status != FC_INPUT_NONE) return false;
  box.spacingStyle = status == FC_INPUT_OK && keyword == "Exact" ? 2 : 1;
  double factor = 1.0;
  const int factorStatus = GetReal("Line space factor<1.0>", factor, text);
  if (factorStatus == FC_INPUT_NONE) factor = 1.0;
  if (factorStatus != FC_INPUT_OK && factorStatus != FC_INPUT_NONE) return false;
  box.spacingFactor = factor;
  return true;
}

// The corners and options; false when the command ends.
bool AskBox(FcGraph& graph, MTextBox& box) {
  std::string text;
  if (GetPoint(nullptr, "First corner of MText", box.first, text) != FC_INPUT_OK) return false;
  const FcTextStyle* style = graph.GetCurrentTextStyle();
  // The starting height is the current style's fixed one, when it has one, and TEXTSIZE otherwise.
  // The Height option may replace it afterwards.
  box.height = style != nullptr && style->GetFixedHeight() > 0.0 ? style->GetFixedHeight() : graph.GetSysVars().textsize;
  for (;;) {
    SetKeywords("Height Justification Rotation Linespace", 0);
    const int status =
        GetCorner(box.first, "Opposite corner of MText or [Height/Justification/Rotation/Linespace]", box.second, text);
    if (status == FC_INPUT_OK) break;
    if (status != FC_INPUT_KEYWORD || !AskOption(graph, text, box)) return false;
  }
  // The horizontal distance becomes the width the text wraps in, so a box of no width is refused.
  // Equal y values pass, since the box height is used only to place the text.
  while (box.second.x == box.first.x) {
    PrintMessage("Invalid corner!");
    if (GetCorner(box.first, "Opposite corner of MText", box.second, text) != FC_INPUT_OK) return false;
  }
  return true;
}

// The point of the box that the text hangs from, whichever way the corners were picked. For the
// box (0,0) to (10,4), attachment 5 gives column 1 and row 1, so (5,2); attachment 1 gives column
// 0 and row 0, so the top left at (0,4).
FcPoint2d AttachmentPoint(const MTextBox& box) {
  const double minX = std::min(box.first.x, box.second.x);
  const double maxX = std::max(box.first.x, box.second.x);
  const double minY = std::min(box.first.y, box.second.y);
  const double maxY = std::max(box.first.y, box.second.y);
  const int column = (box.attachment - 1) % 3;
  const int row = (box.attachment - 1) / 3;
  const double x = column == 0 ? minX : column == 1 ? (minX + maxX) / 2.0 : maxX;
  const double y = row == 0 ? maxY : row == 1 ? (minY + maxY) / 2.0 : minY;
  return {x, y};
}

// The dialog filled with the drawing's current style, layer and colour
// and the height the prompts settled.
void FillDialog(FcGraph& graph, double height, CMTextDlg& dialog) {
  dialog.m_pGraph = &graph;
  const FcTextStyle* style = graph.GetCurrentTextStyle();
  dialog.m_strStyle = style != nullptr ? DialogText(graph, style->GetName()) : std::string();
  const FcLayer* layer = graph.GetCurrentLayer();
  dialog.m_strLayer = layer != nullptr ? DialogText(graph, layer->GetName()) : std::string();
  // This is only a starting value for the dialog, which may change it for the new text; CECOLOR
  // itself is not written.
  dialog.m_nColor = graph.GetSysVars().cecolor;
  dialog.m_dHeight = height;
}

}  // namespace

int CmdMText() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, "MText", FcUndoSection::Steps::kWholeRun);
  MTextBox box;
  if (!AskBox(*graph, box)) return kStatusDone;
  CMTextDlg dialog;
  FillDialog(*graph, box.height, dialog);
  // An empty text would be an entity nobody can see or pick.
  if (RunModalDialog(dialog) != CModalDialog::kOk || dialog.m_strText.empty()) return kStatusDone;
  // The dialog's choices are the new text's own; the drawing's current
  // style, layer and colour stay as they are.
  FcTextStyle* style = TextStyleOfShownName(*graph, dialog.m_strStyle);
  FcLayer* layer = LayerOfShownName(*graph, dialog.m_strLayer);
  const FcSystemVar& vars = graph->GetSysVars();
  // Made only after the prompts and the dialog are done, so that none of the earlier exits has an
  // entity to clean up.
  FcMText* text = NewEntityOrReport<FcMText>();
  if (text == nullptr) return kStatusDone;
  text->SetContents(DrawingText(*graph, StoredLineBreaks(dialog.m_strText)));
  // The style has to be in place before the height: a height of 0 falls back to the fixed height
  // of the style the text has by then.
  text->SetStyle(style != nullptr ? style : graph->GetCurrentTextStyle());
  text->SetHeight(TextHeightOrDefault(*graph, text->GetStyle(), std::fabs(dialog.m_dHeight)));
  text->SetInsertionPoint(UcsToWorldPoint(*graph, AttachmentPoint(box)));
  text->SetAttachment(static_cast<std::uint8_t>(box.attachment));
  // The width is measured along the UCS x axis and without a sign, so a box drawn from right to
  // left gives the same text.
  text->SetReferenceWidth(std::fabs(box.second.x - box.first.x));
  // The rotation was answered relative to the UCS, so the UCS angle is added to get the world
  // direction. With a UCS turned by 30 degrees and an answer of 15, the text runs at 45.
  const double angle = vars.UcsAngle + box.rotation;
  text->SetXDirection({std::cos(angle), std::sin(angle)});
  text->SetLineSpacingFactor(box.spacingFactor);
  text->SetLineSpacingStyle(box.spacingStyle);
  text->SetLayer(layer != nullptr ? layer : graph->GetCurrentLayer());
  // A colour number outside 0 to 256 leaves the new text with the colour it was made with.
  if (dialog.m_nColor >= 0 && dialog.m_nColor <= 256) text->SetColor(dialog.m_nColor);
  if (vars.celtscale > 0.0) text->SetLinetypeScale(vars.celtscale);
  text->SetLinetype(graph->GetCurrentLinetype());
  section.AddCopy(text);
  return kStatusDone;
}
