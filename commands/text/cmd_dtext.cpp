/*
 * Places single-line texts one below the other, as they are typed. The prompts fill one Placement:
 * first the start point, with justification or style on the way, then height and rotation, which
 * need the point as their base and the style for their defaults. Each pass of the loop in CmdDText
 * then makes a text entity from the Placement, lets the user type into it and moves the Placement
 * on, either one line down or to a picked point. Points are asked for in UCS and stored in world
 * coordinates. The style's last angle outlives the command in defaultRotations.
 */
#include <cmath>
#include <string>
#include <unordered_map>

#include "commands/command_support.h"
#include "commands/text/text_commands.h"
#include "commands/undo_section.h"
#include "core/geometry_basics.h"
#include "core/resbuf.h"
#include "core/value_format.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "database/text_style.h"
#include "entities/entity_listing.h"
#include "entities/text/text.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

// The angle answered last for each style, offered as the default of the
// next text in that style. Kept per command thread, that is with the
// drawing, and gone with it: a drawing made later, wherever it lands in
// memory, starts from 0.
thread_local std::unordered_map<FcHandle, double> defaultRotations;

// Looks up without inserting, so merely listing the styles adds no entries to the map.
double DefaultRotation(const FcTextStyle& style) {
  const auto found = defaultRotations.find(style.GetHandle());
  return found != defaultRotations.end() ? found->second : 0.0;
}

// One justification: the keyword that selects it, the pair of codes stored in the text, and the
// prompt for its first point.
struct JustifyOption {
  const char* keyword;
  std::int16_t horizontal;
  std::int16_t vertical;
  const char* prompt;
};

// The keywords must match the long forms given to SetKeywords in AskJustification, since the
// answer is compared with them letter for letter. An option added to one place only is never
// reached or ends the command.
const JustifyOption kJustifyOptions[] = {
    {"Adjust", kTextAligned, kTextBaseline, "First point of text base line"},
    {"Fit", kTextFit, kTextBaseline, "First point of text base line"},
    {"Center", kTextCenter, kTextBaseline, "Center point of text"},
    {"Middle", kTextMiddle, kTextBaseline, "Middle point of text"},
    {"Right", kTextRight, kTextBaseline, "Right point of text"},
    {"TopLeft", kTextLeft, kTextTop, "Top left point of text"},
    {"TopCenter", kTextCenter, kTextTop, "Top center point of text"},
    {"TopRight", kTextRight, kTextTop, "Top right point of text"},
    {"MiddleLeft", kTextLeft, kTextVerticalMiddle, "Middle left point of text"},
    {"MiddleCenter", kTextCenter, kTextVerticalMiddle, "Middle center point of text"},
    {"MiddleRight", kTextRight, kTextVerticalMiddle, "Middle right point of text"},
    {"BottomLeft", kTextLeft, kTextBottom, "Bottom left point of text"},
    {"BottomCenter", kTextCenter, kTextBottom, "Bottom center point of text"},
    {"BottomRight", kTextRight, kTextBottom, "Bottom right point of text"},
};

// What DText has settled before the lines are typed.
struct Placement {
  FcTextStyle* style = nullptr;
  std::int16_t horizontal = kTextLeft;
  std::int16_t vertical = kTextBaseline;
  // Kept beside the world point because the height and angle prompts measure from a base point in
  // UCS.
  FcPoint2d insertionUcs;
  FcPoint2d insertion;  // world
  // Equals the insertion point except for Adjust and Fit, where it is the other end of the base
  // line.
  FcPoint2d alignment;  // world
  double height = 0.0;
  double rotation = 0.0;  // world
};

void PrintCurrentStyle(const FcGraph& graph, const FcTextStyle& style) {
  PrintMessage("Current text style " + ShownText(graph, style.GetName()) + ", text height " +
               FormatDrawingDistance(graph.GetSysVars().textsize, &graph));
}

// The style list of "?".
void ListStyles(const FcGraph& graph) {
  const FcTextStyleList& styles = graph.GetTextStyleList();
  for (int i = 0; i < styles.GetCount(); ++i) {
    const FcTextStyle& style = *styles.GetAt(i);
    // Shape files sit in the same list as the text styles but are not offered as styles here.
    if (style.IsShapeFile()) continue;
    PrintMessage("  Style name : \"" + ShownText(graph, style.GetName()) +
                 "\"  \tFont file: " + DiskPath(&graph, style.GetFontFile()));
    PrintMessage("  Height: " + FormatDrawingDistance(style.GetFixedHeight(), &graph) + "  \tWidth Factor: " +
                 FormatDecimal(graph.GetSysVars().luprec, style.GetWidthFactor()) + "  \tRotate angle: " +
                 FormatDrawingAngle(DefaultRotation(style), &graph));
    PrintMessage(" ");
  }
}

// False when the user ends the command instead of naming a style.
bool ChooseStyle(FcGraph& graph, Placement& placement) {
  for (;;) {
    std::string name;
    const int status = GetString("Input style name or ?<" + ShownText(graph, placement.style->GetName()) + ">", name);
    if (status == FC_INPUT_NONE || (status == FC_INPUT_OK && name.empty())) {
      // Enter takes the stored name of the style offered, not the form shown in the prompt, so
      // that the search below finds it.
      name = placement.style->GetName();
    } else if (status != FC_INPUT_OK) {
      return false;
    }
    // Tested before the search, so a question mark lists the styles and asks again instead of
    // being looked up as a name.
    if (name == "?") {
      ListStyles(graph);
      continue;
    }
    FcTextStyle* found = graph.GetTextStyleList().Find(name);
    if (found == nullptr) {
      PrintMessage("Can't find the style " + ShownText(graph, name));
      continue;
    }
    // The style becomes the drawing's current one at once, before a start point is given. The
    // prompt sequence then goes on with the style the drawing returns.
    placement.style = graph.SetCurrentTextStyle(found->GetName());
    if (placement.style->GetFixedHeight() == 0.0) PrintCurrentStyle(graph, *placement.style);
    return true;
  }
}

// The points of a justification option; false when the command ends.
bool AskJustifiedPoints(FcGraph& graph, const JustifyOption& option, Placement& placement) {
  std::string text;
  FcPoint2d first;
  if (GetPoint(nullptr, option.prompt, first, text) != FC_INPUT_OK) return false;
  placement.horizontal = option.horizontal;
  placement.vertical = option.vertical;
  placement.insertionUcs = first;
  placement.insertion = UcsToWorldPoint(graph, first);
  // Options with a single point use it for both ends; only Adjust and Fit go on to ask for a
  // second one.
  placement.alignment = placement.insertion;
  if (option.horizontal != kTextAligned && option.horizontal != kTextFit) return true;
  FcPoint2d second;
  if (GetPoint(&first, "Second point of text base line", second, text) != FC_INPUT_OK) return false;
  placement.alignment = UcsToWorldPoint(graph, second);
  // The base line sets the rotation, taken from the world points: from (0,0) to (5,5) it is 45
  // degrees, or pi/4. That is why no angle is asked for later.
  placement.rotation = std::atan2(placement.alignment.y - placement.insertion.y,
                                  placement.alignment.x - placement.insertion.x);
  NormalizeAngle(placement.rotation);
  return true;
}

bool AskJustification(FcGraph& graph, Placement& placement) {
  PrintMessage("Input the Options at below:");
  PrintMessage(
      "Adjust/Fit/Center/Middle/Right/TopLeft/TopCenter/TopRight/MiddleLeft/MiddleCenter/MiddleRight/BottomLeft/"
      "BottomCenter/BottomRight");
  SetKeywords(
      "Adjust Fit Center Middle Right TopLeft,TL TopCenter,TC TopRight,TR MiddleLeft,ML MiddleCenter,MC "
      "MiddleRight,MR BottomLeft,BL BottomCenter,BC BottomRight,BR",
      kInputRefuseEmpty);
  std::string keyword;
  std::string text;
  // The empty answer is refused by the keyword flag, so there is no default justification; any
  // status but OK ends the command.
  if (GetKeyword("Input the justify option", keyword, text) != FC_INPUT_OK) return false;
  for (const JustifyOption& option : kJustifyOptions) {
    if (keyword == option.keyword) return AskJustifiedPoints(graph, option, placement);
  }
  return false;
}

// Steps 2 to 4: a start point, a justification or a style; false when the
// command ends.
bool AskPlacement(FcGraph& graph, Placement& placement) {
  for (;;) {
    SetKeywords("Justify Style", kInputRefuseEmpty);
    std::string text;
    FcPoint2d point;
    const int status = GetPoint(nullptr, "Input start point[Justify/Style]", point, text);
    if (status == FC_INPUT_OK) {
      placement.insertionUcs = point;
      placement.insertion = UcsToWorldPoint(graph, point);
      placement.alignment = placement.insertion;
      return true;
    }
    if (status != FC_INPUT_KEYWORD) return false;
    if (text == "Justify") return AskJustification(graph, placement);
    // After a style was chosen the loop asks for the start point again, with both options still
    // open. A justification, in contrast, asks for its own points and ends the placement.
    if (text != "Style" || !ChooseStyle(graph, placement)) return false;
  }
}

// Needs a finished placement: the insertion point is the base of both prompts, the style decides
// whether a height is asked for, and the justification whether an angle is.
bool AskHeightAndRotation(FcGraph& graph, Placement& placement) {
  FcSystemVar& vars = graph.GetSysVars();
  // A style with a fixed height settles the matter: no prompt appears and TEXTSIZE stays as it is.
  // Zero means that the height is free.
  placement.height = placement.style->GetFixedHeight();
  std::string text;
  if (placement.height == 0.0) {
    SetKeywords("", kInputRefuseZero | kInputRefuseNegative);
    double height = 0.0;
    const int status = GetDistance(&placement.insertionUcs,
                                   "Input text height<" + FormatDrawingDistance(vars.textsize, &graph) + ">", height,
                                   text);
    if (status == FC_INPUT_NONE) {
      placement.height = vars.textsize;
    } else if (status == FC_INPUT_OK) {
      placement.height = height;
      if (height > 0.0) vars.textsize = height;
    } else {
      return false;
    }
  }
  // For Adjust and Fit the two points have already fixed the rotation; asking again would
  // overwrite it.
  if (placement.horizontal == kTextAligned || placement.horizontal == kTextFit) return true;
  const double remembered = DefaultRotation(*placement.style);
  double angle = 0.0;
  const int status =
      GetAngle(&placement.insertionUcs, "Input angle<" + FormatDrawingAngle(remembered, &graph) + ">", angle, text);
  if (status == FC_INPUT_NONE) {
    angle = remembered;
  } else if (status == FC_INPUT_OK) {
    // The angle is remembered as answered, before ANGBASE is added below. Storing the sum would
    // add the base once more each time the default is taken. Enter stores nothing, as the value is
    // already there or is the default 0.
    defaultRotations[placement.style->GetHandle()] = angle;
  } else {
    return false;
  }
  // The view has already counted a typed angle the way ANGDIR says.
  double rotation = vars.angbase + angle;
  NormalizeAngle(rotation);
  graph.AngleToUcs(rotation);
  placement.rotation = rotation;
  return true;
}

// Makes an empty text with all the settings of the placement and the typing caret switched on. The
// text belongs to the caller, who must delete it or hand it to the undo section. Null when it
// could not be made.
FcText* NewLine(const Placement& placement) {
  FcText* text = NewEntityOrReport<FcText>();
  if (text == nullptr) return nullptr;
  text->SetStyle(placement.style);
  text->SetInsertionPoint(placement.insertion);
  text->SetHeight(placement.height);
  text->SetRotation(placement.rotation);
  text->SetWidthFactor(placement.style->GetWidthFactor());
  text->SetObliqueAngle(placement.style->GetObliqueAngle());
  text->SetGenerationFlags(placement.style->GetGenerationFlags());
  text->SetHorizontalJustification(placement.horizontal);
  text->SetVerticalJustification(placement.vertical);
  // Left on the baseline is placed by the insertion point alone; every other justification needs
  // the alignment point too.
  if (placement.horizontal != kTextLeft || placement.vertical != kTextBaseline) {
    text->SetAlignmentPoint(placement.alignment);
  }
  text->SetCaret(true);
  return text;
}

}  // namespace

int CmdDText() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, "DText", FcUndoSection::Steps::kEachEntity);
  Placement placement;
  placement.style = graph->GetCurrentTextStyle();
  if (placement.style == nullptr) return kStatusDone;
  if (placement.style->GetFixedHeight() == 0.0) PrintCurrentStyle(*graph, *placement.style);
  // The order matters: height and rotation are measured from the point that AskPlacement settles.
  if (!AskPlacement(*graph, placement) || !AskHeightAndRotation(*graph, placement)) return kStatusDone;
  // The step from insertion to alignment point, kept so that each further line gets the same base
  // line. For Fit from (0,0) to (10,0) it is (10,0); with a single point it is zero.
  const FcPoint2d offset{placement.alignment.x - placement.insertion.x, placement.alignment.y - placement.insertion.y};
  for (;;) {
    FcText* text = NewLine(placement);
    if (text == nullptr) return kStatusDone;
    FcPoint2d picked;
    std::string line;
    const int status = GetText(text, picked, line);
    const bool pickedPoint = status == FC_INPUT_PICKED;
    // An empty line ends the command, and so does any status other than a typed line or a pick.
    // The pending text was not given to the section yet, so it is deleted here.
    if ((!pickedPoint && status != FC_INPUT_OK) || (status == FC_INPUT_OK && line.empty())) {
      delete text;
      return kStatusDone;
    }
    double lineHeight = 0.0;
    // Only a pick gets here with an empty line: the text is dropped and typing goes on at the
    // picked point.
    if (line.empty()) {
      delete text;
    } else {
      text->SetText(line, graph->GetSysVars().dwgcodepage);
      // The caret belongs to typing only and has to be off before the text is laid out and stored.
      text->SetCaret(false);
      // The layout gives an adjusted line its height; the spacing goes by
      // that height, not by the glyphs' box, which a line of dots or
      // blanks leaves flat and the next line would then overlap.
      FcMatrix2d placed;
      text->Layout(placed, graph);
      lineHeight = text->GetHeight();
      if (!section.AddCreated(text)) return kStatusDone;
    }
    if (pickedPoint) {
      placement.insertionUcs = picked;
      placement.insertion = UcsToWorldPoint(*graph, picked);
    } else {
      // Down is a quarter turn clockwise from the text direction, so rotated lines stack at right
      // angles to their base line. With rotation 0 and height 2, the point moves by 1.25 * 2 = 2.5
      // straight down, from (0,0) to (0,-2.5).
      const double down = placement.rotation - kHalfPi;
      placement.insertion.x += 1.25 * lineHeight * std::cos(down);
      placement.insertion.y += 1.25 * lineHeight * std::sin(down);
    }
    // Both ways of moving on change the insertion point alone, so the alignment point is set again
    // here. In the Fit example it goes from (10,0) to (10,-2.5).
    placement.alignment = {placement.insertion.x + offset.x, placement.insertion.y + offset.y};
  }
}
