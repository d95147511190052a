/*
 * Draws a leader through prompted points and, when lines of text are given, an MText at its end.
 * CmdLeader takes two points, AskVertices extends the line, the final segment decides the hook
 * side, then AskAnnotation gathers the text and MakeAnnotation places and measures it. While
 * points are asked for, the vertex list carries one extra vertex for the cursor, which CmdLeader
 * removes before it reads the final segment. The text joins the drawing before the leader, which
 * refers to it by handle.
 */
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "commands/command_support.h"
#include "commands/dimension/annotation_drags.h"
#include "commands/dimension/dimension_commands.h"
#include "commands/undo_section.h"
#include "core/resbuf.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "entities/dimensions/leader.h"
#include "entities/text/mtext.h"
#include "entities/text/mtext_layout.h"
#include "shell/input_request.h"

namespace {

// The angle is in radians from the world x-axis: length 2 at kHalfPi from (1,1) gives (1,3).
FcPoint2d Polar(const FcPoint2d& from, double length, double angle) {
  return {from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
}

// The Format option: false when the answer ends the command.
bool AskFormat(FcLeader& leader) {
  SetKeywords("Spline STraight", 0);
  std::string keyword;
  std::string text;
  const int status = GetKeyword("Spline/STraight", keyword, text);
  // Enter keeps the path type the leader already has.
  if (status == FC_INPUT_NONE) return true;
  if (status != FC_INPUT_OK) return false;
  leader.SetPathType(keyword == "Spline" ? 1 : 0);
  return true;
}

// The points after the first two, the last vertex following the cursor;
// false when the command ends without a leader.
bool AskVertices(FcGraph& graph, FcLeader& leader) {
  FcDragLeader drag(leader);
  for (;;) {
    // Set again on each pass, as AskFormat asks with keywords of its own between two points.
    SetDragObject(&drag);
    SetKeywords("Format Undo", 0);
    FcPoint2d point;
    std::string text;
    const int status = GetPoint(nullptr, "To point or [Format/Undo]", point, text);
    if (status == FC_INPUT_OK) {
      const FcPoint2d world = UcsToWorldPoint(graph, point);
      // The cursor vertex is fixed at the answer and a copy becomes the new cursor vertex: (0,0)
      // (5,0) (5,0) answered with (8,2) turns into (0,0) (5,0) (8,2) (8,2).
      leader.SetVertex(leader.GetVertexCount() - 1, world);
      leader.AppendVertex(world);
    } else if (status == FC_INPUT_KEYWORD && text == "Format") {
      if (!AskFormat(leader)) return false;
    } else if (status == FC_INPUT_KEYWORD && text == "Undo") {
      // At least two vertices stay: the first point and the one at the cursor.
      if (leader.GetVertexCount() > 2) leader.RemoveLastVertex();
    } else if (status == FC_INPUT_NONE || status == FC_INPUT_KEYWORD) {
      return true;
    } else {
      return false;
    }
  }
}

// The annotation lines joined by paragraph codes; false when the command
// ends.
bool AskAnnotation(FcLeader& leader, std::string& contents) {
  contents.clear();
  for (const char* prompt = "First line text";; prompt = "Next line text") {
    SetTempEntity(&leader);
    std::string line;
    const int status = GetString(prompt, line);
    if (status != FC_INPUT_OK && status != FC_INPUT_NONE) return false;
    // An empty first line leaves contents empty, which CmdLeader takes as a leader without text.
    if (status == FC_INPUT_NONE || line.empty()) return true;
    if (!contents.empty()) contents += "\\P";
    contents += line;
  }
}

// The text at the leader's end, placed, styled and measured as the style
// asks; the leader gets its hook and annotation size.
std::unique_ptr<FcMText> MakeAnnotation(FcGraph& graph, FcDimStyle& style, FcLeader& leader,
                                        const std::string& contents) {
  auto text = std::unique_ptr<FcMText>(NewEntityOrReport<FcMText>());
  if (text == nullptr) return nullptr;
  const double arrow = style.GetDimAsz() * style.GetDimScale();
  const FcPoint2d xDirection = graph.GetSysVars().GetUcsXDir();
  const double u = std::atan2(xDirection.y, xDirection.x);
  const bool leftward = leader.GetHookDirection() == 1;
  // A copy, since AppendVertex below changes the list it comes from.
  const FcPoint2d last = leader.GetVertices().back();
  text->SetXDirection({std::cos(u), std::sin(u)});
  FcPoint2d base = last;
  if (style.GetDimtad() != 0) {
    // With an arrow of 5, a gap of 1, u = 0 and a straight leader ending at (10,10), the rightward
    // case adds the vertex (15,10) and puts the text at (15,11); the leftward case gives (5,10)
    // and (5,11).
    if (leader.GetPathType() == 0) leader.AppendVertex(Polar(last, arrow, leftward ? u + kPi : u));
    base = Polar(last, style.GetDimgap() * style.GetDimScale(), u + kHalfPi);
  } else {
    leader.SetHookLine(0);
  }
  text->SetInsertionPoint(Polar(base, arrow, leftward ? u + kPi : u));
  text->SetAttachment(leftward ? kMTextBottomRight : kMTextBottomLeft);
  text->SetContents(std::string_view(contents));
  FcTextStyle* textStyle = graph.GetTextStyleList().FindByHandle(style.GetDimTxSty());
  if (textStyle == nullptr) textStyle = graph.GetCurrentTextStyle();
  text->SetStyle(textStyle);
  // A text style with a fixed height overrides the height of the dimension style.
  text->SetHeight(textStyle != nullptr && textStyle->GetFixedHeight() > 0.0 ? textStyle->GetFixedHeight()
                                                                           : style.GetDimTxt());
  std::array<FcPoint2d, 4> box{};
  MTextRenderRequest measure;
  measure.box = &box;
  // Contents, style and height are set by now, as the laid-out sizes read below depend on them.
  RenderMText(*text, measure);
  const double width = text->GetLaidOutWidth() + arrow;
  text->SetReferenceWidth(width);
  leader.SetAnnotationWidth(width);
  leader.SetAnnotationHeight(text->GetLaidOutHeight());
  return text;
}

}  // namespace

int CmdLeader() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, "Leader", FcUndoSection::Steps::kWholeRun);
  FcPoint2d from;
  FcPoint2d to;
  std::string text;
  if (GetPoint(nullptr, "From point", from, text) != FC_INPUT_OK) return kStatusDone;
  if (GetPoint(&from, "To point", to, text) != FC_INPUT_OK) return kStatusDone;
  auto leader = std::unique_ptr<FcLeader>(NewEntityOrReport<FcLeader>());
  FcDimStyle* style = graph->GetCurrentDimStyle();
  if (leader == nullptr || style == nullptr) return kStatusDone;
  leader->SetDimStyle(style);
  const FcPoint2d xDirection = graph->GetSysVars().GetUcsXDir();
  leader->SetHorizontalDirection(xDirection);
  const FcPoint2d start = UcsToWorldPoint(*graph, from);
  const FcPoint2d end = UcsToWorldPoint(*graph, to);
  leader->AppendVertex(start);
  leader->AppendVertex(end);
  leader->AppendVertex(end);
  if (!AskVertices(*graph, *leader)) return kStatusDone;
  leader->RemoveLastVertex();
  const int count = leader->GetVertexCount();
  // Undo can take back the second point too; Enter then leaves a single vertex, and no leader is
  // made.
  if (count < 2) return kStatusDone;
  const FcPoint2d& last = leader->GetVertices()[static_cast<std::size_t>(count) - 1];
  const FcPoint2d& previous = leader->GetVertices()[static_cast<std::size_t>(count) - 2];
  // The final segment projected on the UCS x-axis: from (5,1) to (2,3) with axis (1,0) it is -3,
  // so the hook points left. A segment square to the axis gives 0 and counts as right.
  const double along = xDirection.x * (last.x - previous.x) + xDirection.y * (last.y - previous.y);
  leader->SetHookDirection(along < 0.0 ? 1 : 0);
  std::string contents;
  if (!AskAnnotation(*leader, contents)) return kStatusDone;
  if (contents.empty()) {
    leader->SetHookLine(0);
    section.AddCreated(leader.release());
    return kStatusDone;
  }
  std::unique_ptr<FcMText> annotation = MakeAnnotation(*graph, *style, *leader, contents);
  if (annotation == nullptr) return kStatusDone;
  FcMText* placed = annotation.get();
  if (!section.AddCreated(annotation.release())) return kStatusDone;
  // The colour changes after the section has taken the text, so the text is recorded again.
  placed->SetColor(style->GetDimClrt());
  section.RecordCreatedAgain(placed);
  graph->RedrawEntity(placed);
  leader->SetAnnotationHandle(placed->GetHandle());
  section.AddCreated(leader.release());
  graph->Redraw();
  return kStatusDone;
}
