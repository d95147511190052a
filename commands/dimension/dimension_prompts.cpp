/*
 * Holds the steps that dimension commands share between creating a dimension and adding it to the
 * drawing. PrepareDimension ties the dimension to the graph, UCS and style; the option prompts
 * collect text and angle in a DimTextChoice; FinishDimension applies that choice, builds the block
 * and hands the dimension to the undo section, or passes it to DiscardDimension when the text
 * prompt is cancelled.
 */
#include "commands/dimension/dimension_prompts.h"

#include <cmath>

#include "commands/draw/entity_pick.h"
#include "commands/undo_section.h"
#include "core/geometry_basics.h"
#include "database/block.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "entities/dimensions/dimension.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

bool PickedSegment(const EntityPick& pick, GeomSegment& segment) {
  if (pick.entity == nullptr) {
    PrintMessage("No object selected!");
    return false;
  }
  if (FirstSnapSegment(pick, segment)) return true;
  PrintMessage("No object selected");
  return false;
}

bool AngleEndsOffVertex(const FcPoint2d& vertex, const FcPoint2d& first, const FcPoint2d& second) {
  if (!IsSamePoint(vertex, first) && !IsSamePoint(vertex, second)) return true;
  PrintMessage("An angle endpoint lies on the angle vertex.");
  return false;
}

double UcsAngle(const FcGraph& graph) {
  const FcPoint2d axis = graph.GetSysVars().GetUcsXDir();
  return std::atan2(axis.y, axis.x);
}

void PrepareDimension(FcGraph& graph, FcDimension& dimension) {
  dimension.SetPlacementGraph(&graph);
  // The UCS angle is negated within a full turn: an axis at 30 degrees gives 330, and one at -90
  // gives 450, which is the same direction as 90.
  double horizontal = kTwoPi - UcsAngle(graph);
  NormalizeAngle(horizontal);
  dimension.SetHorizontalDirection(horizontal);
  dimension.SetDimStyle(graph.GetCurrentDimStyle());
}

bool AskDimensionText(DimTextChoice& choice, const std::string& measured) {
  // Empty text and "<>" both stand for the measurement, so the prompt then shows the measured
  // value.
  const bool ownText = !choice.text.empty() && choice.text != "<>";
  std::string answer;
  const int status =
      GetString("Dimension text <" + (ownText ? ShownContents(CurrentGraph(), choice.text) : measured) + ">", answer);
  // Enter keeps the text the prompt shows, the user's own one included.
  if (status == FC_INPUT_OK && !answer.empty()) choice.text = answer;
  // Set for Enter too, so that FinishDimension does not ask a second time.
  choice.entered = true;
  return status == FC_INPUT_OK || status == FC_INPUT_NONE;
}

bool AskTextAngle(DimTextChoice& choice) {
  double angle = 0.0;
  std::string text;
  const int status = GetAngle(nullptr, "Enter text angle", angle, text);
  if (status == FC_INPUT_OK) {
    NormalizeAngle(angle);
    choice.angle = angle;
  }
  // Enter leaves the angle chosen before.
  return status == FC_INPUT_OK || status == FC_INPUT_NONE;
}

bool AnswerTextOrAngle(const std::string& keyword, DimTextChoice& choice, const std::string& measured) {
  if (EqualsNoCase(keyword, "Text")) return AskDimensionText(choice, measured);
  if (EqualsNoCase(keyword, "Angle")) return AskTextAngle(choice);
  return true;
}

bool FinishDimension(FcUndoSection& section, FcDimension* dimension, DimTextChoice& choice, const std::string& measured,
                     bool remember) {
  if (!choice.entered && !AskDimensionText(choice, measured)) {
    DiscardDimension(section.Graph(), dimension);
    return false;
  }
  dimension->SetTextOverride(choice.text, section.Graph().GetSysVars().dwgcodepage);
  double angle = choice.angle;
  NormalizeAngle(angle);
  dimension->SetTextRotation(angle);
  // Text and rotation are set first, because the block is built from them.
  dimension->RebuildBlock();
  if (!section.AddCreated(dimension)) return false;
  if (remember) section.Graph().GetSysVars().LastDimensionHandle = dimension->GetHandle();
  return true;
}

void DiscardDimension(FcGraph& graph, FcDimension* dimension) {
  // The block goes first, as its handle is read from the dimension; 0 means there is no block to
  // remove.
  if (dimension->GetDimBlockHandle() != 0) graph.GetBlockList().RemoveByHandle(dimension->GetDimBlockHandle());
  delete dimension;
}
