/*
 * Shows a system variable of the current drawing to the user and, where allowed, takes a new value
 * for it. EditSystemVariable drives the sequence: it reads the value, turns it into text, stops
 * there for read-only variables, and otherwise asks, records an undo step and stores the answer.
 * The value's type code picks the branch both when showing and when asking, so the two must agree
 * on units and coordinate system. The undo step has to be taken before the store, because it
 * captures the value present at that moment.
 */
#include "shell/system_variable_edit.h"

#include <array>
#include <new>
#include <optional>
#include <string_view>

#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "core/value_format.h"
#include "database/graph.h"
#include "database/object.h"
#include "database/shown_text.h"
#include "database/undo_setting_items.h"
#include "entities/entity_listing.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

constexpr std::array<std::string_view, 8> kReadOnlyNames{"Area",     "ucsorg",   "ucsxdir",  "ucsydir",
                                                         "snapbase", "snapunit", "gridunit", "dwgtitled"};

// The name must already be upper case, since the search for DIM is case-sensitive and matches
// anywhere in the name. Text variables are refused whatever their name, so EditSystemVariable
// never asks for a string.
bool IsReadOnly(const std::string& upperName, int type) {
  if (type == kResTypeString || upperName.find("DIM") != std::string::npos) return true;
  for (std::string_view name : kReadOnlyNames)
    if (EqualsNoCase(name, upperName)) return true;
  return false;
}

bool IsPathVariable(std::string_view name) { return EqualsNoCase(name, "DWGNAME") || EqualsNoCase(name, "DWGPREFIX"); }

// The drawing hands out and takes the last point by name in the current UCS
// already; every other point variable by name is in world coordinates.
bool IsUcsPointVariable(std::string_view name) { return EqualsNoCase(name, "LASTPOINT"); }

}  // namespace

// Bytes outside a to z pass through unchanged, so multi-byte characters survive and the locale has
// no influence.
std::string ToUpperAscii(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string ShownSysVarText(const FcGraph& graph, std::string_view name, std::string_view text) {
  return IsPathVariable(name) ? std::string(text) : ShownText(graph, text);
}

std::optional<std::string> ShownSysVarValue(FcGraph& graph, std::string_view name, const FcResBuf& value) {
  switch (value.type) {
    case kResTypeReal:
      return FormatDecimal(graph.GetSysVars().luprec, value.realValue);
    case kResTypeShort:
      return IntToString(value.intValue);
    case kResTypePoint2d: {
      if (IsUcsPointVariable(name))
        return FormatDrawingDistance(value.x, &graph) + "," + FormatDrawingDistance(value.y, &graph);
      FormattedPoint shown = FormatPoint(FcPoint2d{value.x, value.y}, &graph);
      return shown.x + "," + shown.y;
    }
    case kResTypeString:
      // Null and empty text both show as a pair of quotation marks, so the user sees that the
      // value is empty.
      return value.text != nullptr && *value.text != '\0' ? ShownSysVarText(graph, name, value.text)
                                                          : std::string("\"\"");
    default:
      return std::nullopt;
  }
}

// The type is set in answer even when the result is false, so callers may use answer only after
// true.
bool AskSysVarValue(FcGraph& graph, std::string_view name, const std::string& prompt, int type, FcResBuf& answer) {
  std::string text;
  answer.type = static_cast<std::int16_t>(type);
  switch (type) {
    case kResTypeReal:
      return GetReal(prompt, answer.realValue, text) == FC_INPUT_OK;
    case kResTypeShort:
      return GetInteger(prompt, answer.intValue, text) == FC_INPUT_OK;
    // With an unrotated UCS whose origin is at world 10,5, typing 1,2 stores 11,7; for LASTPOINT
    // it stays 1,2.
    case kResTypePoint2d: {
      FcPoint2d point;
      if (GetPoint(nullptr, prompt, point, text) != FC_INPUT_OK) return false;
      // The value was shown and typed in the current UCS; the variable
      // keeps world coordinates.
      if (!IsUcsPointVariable(name)) TransformPoint(graph.GetSysVars().UcsToWorld, point);
      answer.x = point.x;
      answer.y = point.y;
      return true;
    }
    case kResTypeString:
      // Enter keeps the value the prompt shows, as it does for numbers.
      return GetString(prompt, text) == FC_INPUT_OK && !text.empty() && answer.SetString(text.c_str());
    default:
      return false;
  }
}

bool RecordSysVarUndo(FcGraph& graph, std::string_view name, std::string_view itemName) {
  auto* item = new (std::nothrow) FcSysVarUndoItem;
  if (item == nullptr) {
    PrintMessage("No enough memory!");
    return false;
  }
  item->AddVariable(graph, name);
  item->SetName(itemName);
  AddUndoItem(graph, item);
  return true;
}

bool EditSystemVariable(const std::string& upperName) {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return false;
  FcResBuf current;
  if (graph->GetSysVar(upperName, current) != FcSysVarResult::kDone) return false;
  std::optional<std::string> shown = ShownSysVarValue(*graph, upperName, current);
  if (!shown) return true;
  if (IsReadOnly(upperName, current.type)) {
    PrintMessage("Value of " + upperName + " is " + *shown + ".(Readonly)");
    return true;
  }
  FcResBuf answer;
  // For LUPREC at 4 the prompt reads "New value for LUPREC<4>". The order of the conditions
  // matters: a cancelled prompt leaves no undo step, and a failed undo step leaves the variable
  // unchanged.
  if (AskSysVarValue(*graph, upperName, "New value for " + upperName + "<" + *shown + ">", current.type, answer) &&
      RecordSysVarUndo(*graph, upperName))
    graph->SetSysVar(upperName, answer);
  return true;
}
