/*
 * Asks for an attribute definition in a modal dialog and adds it to the current drawing under one
 * undo section. The dialog object carries the input throughout: a button ends the dialog with a
 * code, a command-line prompt writes its answer back into the object, and the dialog runs again
 * until OK or Cancel. Its point stays in UCS coordinates until OK; the command then converts it to
 * world, settles style and justification, asks for a second point if the text is to be fitted, and
 * fills the new definition.
 */
#include <cmath>
#include <iterator>
#include <string>

#include "commands/block/block_commands.h"
#include "commands/command_support.h"
#include "commands/dialogs/att_def_dlg.h"
#include "commands/dialogs/dialog_text.h"
#include "commands/text/text_commands.h"
#include "commands/undo_section.h"
#include "commands/dialogs/table_lists.h"
#include "core/geometry_basics.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "entities/text/attribute.h"
#include "shell/command_registry.h"
#include "shell/input_request.h"
#include "shell/modal_dialog.h"
#include "shell/system_variable_edit.h"

namespace {

struct Justification {
  std::int16_t horizontal;
  std::int16_t vertical;
};

// The alignment codes of the dialog's Justification list, in its order.
const Justification kJustifications[] = {
    {kTextLeft, kTextBaseline},       {kTextFit, kTextBaseline},          {kTextCenter, kTextBaseline},
    {kTextMiddle, kTextBaseline},     {kTextRight, kTextBaseline},        {kTextLeft, kTextTop},
    {kTextCenter, kTextTop},          {kTextRight, kTextTop},             {kTextLeft, kTextVerticalMiddle},
    {kTextCenter, kTextVerticalMiddle}, {kTextRight, kTextVerticalMiddle}, {kTextLeft, kTextBottom},
    {kTextCenter, kTextBottom},       {kTextRight, kTextBottom},
};

// The command-line passes of the dialog's three buttons; each keeps the
// dialog's value when cancelled.
void PickPoint(CAttDefDlg& dialog) {
  FcPoint2d point;
  std::string text;
  if (GetPoint(nullptr, "Insert point", point, text) != FC_INPUT_OK) return;
  dialog.m_dX = point.x;
  dialog.m_dY = point.y;
}

void AskHeight(CAttDefDlg& dialog) {
  SetKeywords("", kInputRefuseZero | kInputRefuseNegative);
  const FcPoint2d from{dialog.m_dX, dialog.m_dY};
  std::string text;
  double height = 0.0;
  if (GetDistance(&from, "Attribute height", height, text) == FC_INPUT_OK) dialog.m_dHeight = height;
}

void AskRotation(const FcGraph& graph, CAttDefDlg& dialog) {
  const FcPoint2d from{dialog.m_dX, dialog.m_dY};
  std::string text;
  double angle = 0.0;
  if (GetAngle(&from, "Attribute rotation angle", angle, text) != FC_INPUT_OK) return;
  const FcSystemVar& vars = graph.GetSysVars();
  // The answer is turned into a counterclockwise angle from zero: with angbase 0 and angdir 1, a
  // quarter turn becomes 270 degrees. Adding the base can pass a full turn, so the result is
  // normalized.
  angle += vars.angbase;
  if (vars.angdir == 1) angle = kTwoPi - angle;
  NormalizeAngle(angle);
  dialog.m_dRotation = angle * kRadToDeg;
}

// Runs the dialog until OK (true) or Cancel (false).
bool RunDefinitionDialog(FcGraph& graph, CAttDefDlg& dialog) {
  // The same dialog object is run each time, so what was entered before a button was pressed is
  // still there afterwards. Any code that is neither OK nor one of the three buttons counts as
  // Cancel.
  for (;;) {
    const int code = RunModalDialog(dialog);
    if (code == CModalDialog::kOk) return true;
    if (code == CAttDefDlg::kPickPoint) {
      PickPoint(dialog);
    } else if (code == CAttDefDlg::kHeight) {
      AskHeight(dialog);
    } else if (code == CAttDefDlg::kRotation) {
      AskRotation(graph, dialog);
    } else {
      return false;
    }
  }
}

std::int16_t DefinitionFlags(const CAttDefDlg& dialog) {
  const std::int16_t flags = dialog.m_bInvisible != 0 ? kAttributeInvisible : 0;
  // A constant value is not asked for, so verify and preset are dropped: invisible, constant and
  // verify together give only invisible and constant.
  if (dialog.m_bConstant != 0) return flags | kAttributeConstant;
  return flags | (dialog.m_bVerify != 0 ? kAttributeVerify : 0) | (dialog.m_bPreset != 0 ? kAttributePreset : 0);
}

void FillDefinition(FcGraph& graph, const CAttDefDlg& dialog, FcTextStyle& style, const FcPoint2d& insertion,
                    const FcPoint2d* fitPoint, FcAttributeDef& definition) {
  // The index is not checked here; the caller must have brought it into the table's range.
  const Justification& justification = kJustifications[dialog.m_nJustify];
  definition.SetStyle(&style);
  definition.SetInsertionPoint(insertion);
  definition.SetHeight(TextHeightOrDefault(graph, &style, dialog.m_dHeight));
  double rotation = dialog.m_dRotation * kDegToRad;
  graph.AngleToUcs(rotation);
  definition.SetGenerationFlags(style.GetGenerationFlags());
  definition.SetObliqueAngle(style.GetObliqueAngle());
  // A style without a positive width factor leaves the definition's own in place.
  if (style.GetWidthFactor() > 0.0) definition.SetWidthFactor(style.GetWidthFactor());
  definition.SetHorizontalJustification(justification.horizontal);
  definition.SetVerticalJustification(justification.vertical);
  if (fitPoint != nullptr) {
    definition.SetAlignmentPoint(*fitPoint);
    // Fitted text runs from the insertion point to the fit point, so their direction replaces the
    // dialog's rotation: (0,0) to (10,10) gives 45 degrees. Both points must be in world
    // coordinates.
    rotation = std::atan2(fitPoint->y - insertion.y, fitPoint->x - insertion.x);
  } else if (justification.horizontal != kTextLeft || justification.vertical != kTextBaseline) {
    // Every justification but left on the baseline is placed by its alignment point, which is then
    // the picked point itself.
    definition.SetAlignmentPoint(insertion);
  }
  definition.SetRotation(rotation);
  // Capitals are made while the tag is still UTF-8: in a double-byte code
  // page the second byte of a letter may be a small ASCII letter.
  const int codePage = graph.GetSysVars().dwgcodepage;
  definition.SetTag(DrawingText(graph, ToUpperAscii(dialog.m_strTag)), codePage);
  definition.SetPrompt(DrawingText(graph, dialog.m_strPrompt), codePage);
  definition.SetText(DrawingText(graph, dialog.m_strValue), codePage);
  definition.SetFlags(DefinitionFlags(dialog));
}

}  // namespace

int CmdAttDef() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcTextStyle* current = graph->GetCurrentTextStyle();
  if (current == nullptr) return kStatusDone;
  FcSystemVar& vars = graph->GetSysVars();
  CAttDefDlg dialog;
  dialog.m_pGraph = graph;
  dialog.m_dHeight = current->GetFixedHeight() != 0.0 ? current->GetFixedHeight() : vars.textsize;
  if (!RunDefinitionDialog(*graph, dialog)) return kStatusDone;
  // Opened only after OK, so a cancelled dialog never starts an undo section.
  FcUndoSection section(*graph, "AttDef", FcUndoSection::Steps::kWholeRun);
  const FcPoint2d pointUcs{dialog.m_dX, dialog.m_dY};
  const FcPoint2d insertion = UcsToWorldPoint(*graph, pointUcs);
  // A height of zero from the dialog leaves the drawing's text size as it was.
  if (dialog.m_dHeight > 0.0) vars.textsize = dialog.m_dHeight;
  FcTextStyle* found = TextStyleOfShownName(*graph, dialog.m_strStyle);
  FcTextStyle& style = found != nullptr ? *found : *current;
  // An index outside 0 to 13, such as -1, falls back to left on the baseline. This has to come
  // before the table is read below and in FillDefinition.
  if (dialog.m_nJustify < 0 || dialog.m_nJustify >= static_cast<int>(std::size(kJustifications))) dialog.m_nJustify = 0;
  FcPoint2d fitPoint;
  const bool fit = kJustifications[dialog.m_nJustify].horizontal == kTextFit;
  if (fit) {
    std::string text;
    FcPoint2d fitUcs;
    // Asked before the definition is made, so cancelling here adds none.
    if (GetPoint(&pointUcs, "Fit point", fitUcs, text) != FC_INPUT_OK) return kStatusDone;
    fitPoint = UcsToWorldPoint(*graph, fitUcs);
  }
  section.AddNew<FcAttributeDef>([&](FcAttributeDef& definition) {
    FillDefinition(*graph, dialog, style, insertion, fit ? &fitPoint : nullptr, definition);
  });
  return kStatusDone;
}
